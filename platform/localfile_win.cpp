#include "platform/localfile.h"

#include "platform/wintext_win.h"

#include <fcntl.h>
#include <io.h>

#include <atomic>
#include <random>

// Paths arrive as UTF-8 and go to the W functions, so that Chinese names work whatever the system's
// code page. A file is held as a C runtime descriptor over its Windows handle, as the interface
// wants an int.
namespace localfile {
namespace {

HANDLE handleOf(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

std::string lastErrorText() { return wintext::errorText(GetLastError()).toStdString(); }

std::wstring temporarySuffix()
{
    static std::atomic<unsigned> counter{0};
    static const unsigned seed = std::random_device{}();
    std::minstd_rand random(seed + counter.fetch_add(1) * 7919u + GetCurrentProcessId());
    constexpr wchar_t letters[] = L"abcdefghijklmnopqrstuvwxyz0123456789";
    std::wstring suffix = L".part-";
    for (int i = 0; i < 6; ++i)
        suffix += letters[random() % (sizeof letters / sizeof letters[0] - 1)];
    return suffix;
}

} // namespace

bool exists(const std::string &path)
{
    return GetFileAttributesW(wintext::fromUtf8(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::int64_t size(const std::string &path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(wintext::fromUtf8(path).c_str(), GetFileExInfoStandard, &data))
        return -1;
    return (std::int64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// Windows has no unnamed files: the part has a name of its own beside the target until it is given
// the target's. Others may read, rename and delete it meanwhile, as on Linux; the rename in giveName
// needs that of the part's own handle.
bool createBeside(const std::string &target, PartHandle &part, std::string &reason)
{
    const std::wstring base = wintext::fromUtf8(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::wstring candidate = base + temporarySuffix();
        // Not inherited: a program started meanwhile must not keep the file open.
        const HANDLE file = CreateFileW(candidate.c_str(), GENERIC_READ | GENERIC_WRITE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            if (GetLastError() == ERROR_FILE_EXISTS)
                continue;
            break;
        }
        const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_BINARY);
        if (fd < 0) {
            CloseHandle(file);
            DeleteFileW(candidate.c_str());
            reason = "cannot create a file beside " + target + ": no file descriptor is left";
            return false;
        }
        part = {fd, wintext::toUtf8(candidate)};
        return true;
    }
    reason = "cannot create a file beside " + target + ": " + lastErrorText();
    return false;
}

bool setSize(int fd, std::int64_t size)
{
    FILE_END_OF_FILE_INFO end;
    end.EndOfFile.QuadPart = size;
    return SetFileInformationByHandle(handleOf(fd), FileEndOfFileInfo, &end, sizeof end);
}

// Several connections write at once: each write names its own offset, none moves a shared position.
bool writeAt(int fd, const char *data, std::size_t length, std::int64_t offset)
{
    const HANDLE file = handleOf(fd);
    while (length > 0) {
        OVERLAPPED at{};
        at.Offset = DWORD(std::uint64_t(offset) & 0xFFFFFFFFu);
        at.OffsetHigh = DWORD(std::uint64_t(offset) >> 32);
        const DWORD chunk = DWORD(std::min<std::size_t>(length, 1u << 30));
        DWORD written = 0;
        if (!WriteFile(file, data, chunk, &written, &at) || written == 0)
            return false;
        data += written;
        length -= written;
        offset += written;
    }
    return true;
}

std::int64_t readAt(int fd, char *data, std::size_t length, std::int64_t offset)
{
    OVERLAPPED at{};
    at.Offset = DWORD(std::uint64_t(offset) & 0xFFFFFFFFu);
    at.OffsetHigh = DWORD(std::uint64_t(offset) >> 32);
    DWORD read = 0;
    if (!ReadFile(handleOf(fd), data, DWORD(std::min<std::size_t>(length, 1u << 30)), &read, &at))
        return GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;
    return read;
}

bool flush(const PartHandle &part, std::string &reason)
{
    if (FlushFileBuffers(handleOf(part.fd)))
        return true;
    reason = "cannot write the file to the disk: " + lastErrorText();
    return false;
}

bool giveName(const PartHandle &part, const std::string &to, std::string &reason)
{
    // Without MOVEFILE_REPLACE_EXISTING the move fails when `to` exists (the running program's own file).
    if (MoveFileExW(wintext::fromUtf8(part.path).c_str(), wintext::fromUtf8(to).c_str(), MOVEFILE_WRITE_THROUGH))
        return true;
    reason = "cannot put the file in place as " + to + ": " + lastErrorText();
    return false;
}

bool close(PartHandle &part, bool committed)
{
    if (part.fd < 0)
        return true;
    const bool closed = _close(part.fd) == 0;
    if (!committed && !part.path.empty())
        DeleteFileW(wintext::fromUtf8(part.path).c_str());
    part = {};
    return closed;
}

} // namespace localfile
