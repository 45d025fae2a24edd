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

int createBeside(const std::string &target, std::string &temporaryPath, std::string &reason)
{
    const std::wstring base = wintext::fromUtf8(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::wstring candidate = base + temporarySuffix();
        // Not inherited: a program started meanwhile must not keep the file open. Others may read it
        // and delete it meanwhile, as on Linux.
        const HANDLE file = CreateFileW(candidate.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                        CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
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
            return -1;
        }
        temporaryPath = wintext::toUtf8(candidate);
        return fd;
    }
    reason = "cannot create a file beside " + target + ": " + lastErrorText();
    return -1;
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

// The file reaches the disk before it is renamed into place: a crash then leaves the whole program
// or none of it.
bool closeFile(int fd)
{
    const bool flushed = FlushFileBuffers(handleOf(fd));
    return _close(fd) == 0 && flushed;
}

void remove(const std::string &path) { DeleteFileW(wintext::fromUtf8(path).c_str()); }

bool renameNoReplace(const std::string &from, const std::string &to, std::string &reason)
{
    // Without MOVEFILE_REPLACE_EXISTING the move fails when `to` exists (the running program's own file).
    if (MoveFileExW(wintext::fromUtf8(from).c_str(), wintext::fromUtf8(to).c_str(), MOVEFILE_WRITE_THROUGH))
        return true;
    reason = "cannot put the file in place as " + to + ": " + lastErrorText();
    return false;
}

} // namespace localfile
