#include "platform/console.h"

#include "platform/systemfile.h"
#include "platform/wintext_win.h"

#include <cstdio>

namespace {

// The handle the stream leads to. A window program started from a console without redirection has
// none: it attaches to its parent's console then, and only then, so that a program started from a
// console for its window does not end with that console's Ctrl+C.
HANDLE handleOf(StandardStream stream)
{
    const HANDLE own = GetStdHandle(stream == StandardStream::Error ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    if (own && own != INVALID_HANDLE_VALUE)
        return own;
    static const HANDLE parentConsole = [] {
        if (!AttachConsole(ATTACH_PARENT_PROCESS) && GetLastError() != ERROR_ACCESS_DENIED) // denied: attached already
            return INVALID_HANDLE_VALUE;
        return CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    }();
    return parentConsole;
}

bool writeAll(HANDLE handle, const char *data, qsizetype size)
{
    while (size > 0) {
        DWORD written = 0;
        if (!WriteFile(handle, data, DWORD(std::min<qsizetype>(size, 1 << 20)), &written, nullptr) || written == 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

bool failed(QString *reason, DWORD code)
{
    if (reason)
        *reason = describeFileFailure(systemFileFailure(long(code)));
    return false;
}

} // namespace

bool writeText(StandardStream stream, QStringView text, QString *reason)
{
    std::fflush(nullptr); // whatever the C library holds comes first
    const HANDLE handle = handleOf(stream);
    if (handle == INVALID_HANDLE_VALUE)
        return failed(reason, ERROR_INVALID_HANDLE);
    DWORD mode = 0;
    if (!GetConsoleMode(handle, &mode)) {
        const QByteArray bytes = text.toUtf8();
        return writeAll(handle, bytes.constData(), bytes.size()) || failed(reason, GetLastError());
    }
    // A console shows characters whatever its code page is.
    const auto *characters = reinterpret_cast<const wchar_t *>(text.utf16());
    qsizetype left = text.size();
    while (left > 0) {
        DWORD written = 0;
        if (!WriteConsoleW(handle, characters, DWORD(std::min<qsizetype>(left, 8192)), &written, nullptr) || written == 0)
            return failed(reason, GetLastError());
        characters += written;
        left -= written;
    }
    return true;
}

// Written at once: nothing waits.
bool flushStream(StandardStream, QString *)
{
    return true;
}

bool writeBytes(StandardStream stream, QByteArrayView bytes, QString *reason)
{
    std::fflush(nullptr);
    const HANDLE handle = handleOf(stream);
    if (handle != INVALID_HANDLE_VALUE && writeAll(handle, bytes.data(), bytes.size()))
        return true;
    if (reason)
        *reason = wintext::errorText(handle == INVALID_HANDLE_VALUE ? ERROR_INVALID_HANDLE : GetLastError());
    return false;
}
