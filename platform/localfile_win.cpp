#include "platform/localfile.h"

#include "platform/wintext_win.h"

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <atomic>
#include <random>
#include <vector>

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

// A new file named `base` and a random suffix, open for reading and writing; its name in `name`.
// Not inherited: a program started meanwhile must not keep the file open.
HANDLE createNew(const std::wstring &base, DWORD flags, std::wstring &name)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = base + temporarySuffix();
        const HANDLE file = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL | flags, nullptr);
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS)
            return file;
    }
    return INVALID_HANDLE_VALUE;
}

// Where the volume has no hard links (FAT, exFAT, some network shares) nothing turns a
// delete-on-close file into a lasting one: FILE_DISPOSITION_INFO's DeleteFile = FALSE has no effect
// on such a handle. So the part is copied into a plain file beside `to`, flushed, and moved to `to`
// without replacing. A program ended during the copy leaves that file behind: the only moment it can.
bool copyInPlace(int fd, const std::wstring &to, std::string &reason)
{
    std::wstring name;
    const HANDLE copy = createNew(to, 0, name);
    if (copy == INVALID_HANDLE_VALUE) {
        reason = lastErrorText();
        return false;
    }
    std::vector<char> buffer(1 << 20);
    bool copied = true;
    for (std::int64_t offset = 0;;) {
        const std::int64_t got = readAt(fd, buffer.data(), buffer.size(), offset);
        if (got == 0)
            break;
        DWORD written = 0;
        if (got < 0 || !WriteFile(copy, buffer.data(), DWORD(got), &written, nullptr) || written != DWORD(got)) {
            copied = false;
            break;
        }
        offset += got;
    }
    copied = copied && FlushFileBuffers(copy);
    DWORD error = copied ? ERROR_SUCCESS : GetLastError();
    CloseHandle(copy);
    // Without MOVEFILE_REPLACE_EXISTING the move fails when `to` exists (the running program's own file).
    if (copied && !MoveFileExW(name.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH)) {
        copied = false;
        error = GetLastError();
    }
    if (!copied) {
        DeleteFileW(name.c_str());
        reason = wintext::errorText(error).toStdString();
    }
    return copied;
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

// Windows has no unnamed files: the part has a name of its own beside the target. It is opened
// delete-on-close, so that the system removes that name when its last handle goes, however the
// program ends (TerminateProcess, a crash). The flag brings DELETE access with it: any other opener
// needs FILE_SHARE_DELETE, which the C runtime's and Qt's do not give, hence readAt.
bool createBeside(const std::string &target, PartHandle &part, std::string &reason)
{
    std::wstring name;
    const HANDLE file = createNew(wintext::fromUtf8(target), FILE_FLAG_DELETE_ON_CLOSE, name);
    if (file == INVALID_HANDLE_VALUE) {
        reason = "cannot create a file beside " + target + ": " + lastErrorText();
        return false;
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_BINARY);
    if (fd < 0) {
        CloseHandle(file);
        reason = "cannot create a file beside " + target + ": no file descriptor is left";
        return false;
    }
    part = {fd, wintext::toUtf8(name)};
    return true;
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

// Windows has no call that starts writing a range and returns: its lazy writer writes behind the
// writer on its own schedule, and the flush at the commit waits for the rest.
void startWriting(int, std::int64_t, std::size_t) {}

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

// The open part gets a second name: CreateHardLinkW refuses a name that is taken, so no file is ever
// replaced, and at close delete-on-close removes only the name the part was opened by (a link, not
// the file). That last step was seen under Wine only; it is how NTFS treats links.
bool giveName(const PartHandle &part, const std::string &to, std::string &reason)
{
    const std::wstring name = wintext::fromUtf8(to);
    if (CreateHardLinkW(name.c_str(), wintext::fromUtf8(part.path).c_str(), nullptr))
        return true;
    const DWORD error = GetLastError();
    std::string why;
    if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS)
        why = wintext::errorText(error).toStdString();
    else if (copyInPlace(part.fd, name, why))
        return true;
    reason = "cannot put the file in place as " + to + ": " + why;
    return false;
}

// Delete-on-close takes the part's own name in either case; a committed part stays under its new one.
bool close(PartHandle &part, bool)
{
    if (part.fd < 0)
        return true;
    const bool closed = _close(part.fd) == 0;
    part = {};
    return closed;
}

} // namespace localfile
