#include "platform/systemfile.h"

#include "platform/wintext_win.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <array>
#include <utility>

namespace {

constexpr DWORD kDiskQuotaExceeded = 1295; // ERROR_DISK_QUOTA_EXCEEDED, missing from MinGW's winerror.h

constexpr std::array<std::pair<DWORD, FileFault>, 19> kErrorFaults{{
    {ERROR_FILE_NOT_FOUND, FileFault::NotFound},
    {ERROR_PATH_NOT_FOUND, FileFault::NotFound},
    {ERROR_INVALID_DRIVE, FileFault::NotFound},
    {ERROR_BAD_NETPATH, FileFault::NotFound},
    {ERROR_FILENAME_EXCED_RANGE, FileFault::PathTooLong}, // a name too long is told apart first
    {ERROR_ACCESS_DENIED, FileFault::PermissionDenied},
    {ERROR_WRITE_PROTECT, FileFault::ReadOnlyDisk},
    {ERROR_DISK_FULL, FileFault::NoSpace},
    {ERROR_HANDLE_DISK_FULL, FileFault::NoSpace},
    {kDiskQuotaExceeded, FileFault::QuotaExceeded},
    {ERROR_CRC, FileFault::IoError},
    {ERROR_READ_FAULT, FileFault::IoError},
    {ERROR_WRITE_FAULT, FileFault::IoError},
    {ERROR_IO_DEVICE, FileFault::IoError},
    {ERROR_FILE_TOO_LARGE, FileFault::FileSystemLimit},
    {ERROR_TOO_MANY_OPEN_FILES, FileFault::TooManyOpenFiles},
    {ERROR_SHARING_VIOLATION, FileFault::Busy},
    {ERROR_LOCK_VIOLATION, FileFault::Busy},
    {ERROR_USER_MAPPED_FILE, FileFault::Busy},
}};

FileFailure systemFailure(DWORD code)
{
    FileFailure failure{FileFault::Other, int(code), wintext::errorText(code)};
    for (const auto &[known, fault] : kErrorFaults) {
        if (known == code)
            failure.fault = fault;
    }
    return failure;
}

// A name longer than a file system's 255 characters: Windows reports it in several ways, or as a
// path that is not there.
bool hasOverlongName(const QString &path)
{
    const QStringList parts = QDir::fromNativeSeparators(path).split(u'/');
    return std::any_of(parts.cbegin(), parts.cend(), [](const QString &part) { return part.size() > 255; });
}

// ERROR_PATH_NOT_FOUND stands for a missing folder and for a file where a folder should be.
FileFailure pathFailure(const QString &path, DWORD code)
{
    if (hasOverlongName(path))
        return {FileFault::NameTooLong, 0, {}};
    if (code == ERROR_PATH_NOT_FOUND || code == ERROR_DIRECTORY) {
        for (QFileInfo up(QFileInfo(path).absolutePath()); !up.isRoot(); up.setFile(up.absolutePath())) {
            if (up.exists())
                return up.isDir() ? systemFailure(code) : FileFailure{FileFault::PathThroughFile, 0, {}};
        }
    }
    return systemFailure(code);
}

// What Windows names a device rather than a file: "NUL", "CON", "COM1" in any folder, "\\.\...".
bool namesDevice(const std::wstring &native)
{
    wchar_t full[MAX_PATH];
    const DWORD length = GetFullPathNameW(native.c_str(), MAX_PATH, full, nullptr);
    return length > 0 && length < MAX_PATH && std::wstring_view(full, length).starts_with(L"\\\\.\\");
}

// Refuses whatever is not a file on a disk, saying what it is.
FileFailure notRegular(HANDLE file)
{
    switch (GetFileType(file)) {
    case FILE_TYPE_DISK:
        return {};
    case FILE_TYPE_PIPE:
        return {FileFault::IsPipe, 0, {}};
    case FILE_TYPE_CHAR:
        return {FileFault::IsDevice, 0, {}};
    default:
        return {FileFault::NotRegular, 0, {}};
    }
}

// What stands at `path` when it is no file with attributes: a pipe, a device, or nothing that opens.
FileFailure standingThere(const std::wstring &path)
{
    const HANDLE file = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return systemFailure(GetLastError());
    const FileFailure failure = notRegular(file);
    CloseHandle(file);
    return failure.failed() ? failure : FileFailure{FileFault::NotRegular, 0, {}};
}

HANDLE createBeside(const std::wstring &target, std::wstring &temporary)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = target + L'.'
            + QString::number(QRandomGenerator::global()->bounded(0x1000000), 36).toStdWString();
        const HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS)
            return file;
    }
    return INVALID_HANDLE_VALUE;
}

bool writeAll(HANDLE file, QByteArrayView bytes)
{
    const char *data = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        DWORD written = 0;
        if (!WriteFile(file, data, DWORD(std::min<qsizetype>(left, 1 << 30)), &written, nullptr) || written == 0)
            return false;
        data += written;
        left -= written;
    }
    return true;
}

// The file a symbolic link (or a chain of them) names, for saving through it.
std::wstring finalPath(const std::wstring &path)
{
    const HANDLE file = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return path;
    std::wstring final(32768, L'\0');
    const DWORD length = GetFinalPathNameByHandleW(file, final.data(), DWORD(final.size()), FILE_NAME_NORMALIZED);
    CloseHandle(file);
    if (length == 0 || length >= final.size())
        return path;
    final.resize(length);
    return final;
}

// Puts the written file in place of `target`: an existing file is replaced in one step that keeps its
// attributes, its creation time and its permissions (ReplaceFileW), or, on a file system without
// that, by a replacing move; a new name is taken by a move that never replaces what appeared there
// meanwhile. Write-through: the rename reaches the disk before the call returns.
DWORD putInPlace(const std::wstring &temporary, const std::wstring &target, bool exists)
{
    if (!exists) {
        if (MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH))
            return ERROR_SUCCESS;
        if (GetLastError() != ERROR_ALREADY_EXISTS && GetLastError() != ERROR_FILE_EXISTS)
            return GetLastError();
    }
    if (ReplaceFileW(target.c_str(), temporary.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr))
        return ERROR_SUCCESS;
    const DWORD replaceError = GetLastError();
    if (MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return ERROR_SUCCESS;
    return replaceError;
}

} // namespace

FileFailure systemFileFailure(long code, const QString &path)
{
    return path.isEmpty() ? systemFailure(DWORD(code)) : pathFailure(path, DWORD(code));
}

InputFile::InputFile(const QString &path)
{
    const std::wstring native = wintext::nativePath(path);
    if (hasOverlongName(path)) {
        m_failure = {FileFault::NameTooLong, 0, {}};
        return;
    }
    // Looked at before opening: opening a device acts on it. (Wine has no attributes for the host's
    // FIFOs and devices: those are told apart once open, below.)
    const DWORD attributes = GetFileAttributesW(native.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES && GetLastError() != ERROR_INVALID_PARAMETER) {
        m_failure = pathFailure(path, GetLastError());
        return;
    }
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        m_failure = {FileFault::IsFolder, 0, {}};
        return;
    }
    if (namesDevice(native)) {
        m_failure = {FileFault::IsDevice, 0, {}};
        return;
    }
    // Others may go on writing, renaming or deleting the file meanwhile, as on Linux.
    const HANDLE file = CreateFileW(native.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        m_failure = pathFailure(path, GetLastError());
        return;
    }
    m_handle = reinterpret_cast<std::intptr_t>(file);
    if ((m_failure = notRegular(file)).failed())
        return;
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file, &size)) {
        m_failure = systemFailure(GetLastError());
        return;
    }
    m_size = size.QuadPart;
}

InputFile::~InputFile()
{
    if (m_handle != -1)
        CloseHandle(reinterpret_cast<HANDLE>(m_handle));
}

qint64 InputFile::read(char *data, qint64 maximum)
{
    if (!isOpen())
        return -1;
    DWORD count = 0;
    if (!ReadFile(reinterpret_cast<HANDLE>(m_handle), data, DWORD(std::min<qint64>(maximum, 1 << 30)), &count, nullptr)) {
        m_failure = systemFailure(GetLastError());
        return -1;
    }
    return count;
}

// Written beside the target, flushed to the disk, then renamed over it: a full disk or a crash leaves
// the old file whole, and nothing new stays beside it after a failure.
FileFailure replaceFileAtomically(const QString &path, QByteArrayView bytes)
{
    std::wstring target = wintext::nativePath(QFileInfo(path).absoluteFilePath());
    if (hasOverlongName(path))
        return {FileFault::NameTooLong, 0, {}};
    const DWORD attributes = GetFileAttributesW(target.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (!exists && GetLastError() == ERROR_INVALID_PARAMETER)
        return standingThere(target); // the host's FIFO or device, under Wine
    if (!exists && GetLastError() != ERROR_FILE_NOT_FOUND)
        return pathFailure(path, GetLastError());
    if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return {FileFault::IsFolder, 0, {}};
    if (namesDevice(target))
        return {FileFault::IsDevice, 0, {}};
    // A file that its owner made read-only is not replaced behind their back.
    if (exists && (attributes & FILE_ATTRIBUTE_READONLY))
        return systemFailure(ERROR_ACCESS_DENIED);
    // Saving through a symbolic link writes the file it names, and the link stays.
    if (exists && (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        target = finalPath(target);

    std::wstring temporary;
    const HANDLE file = createBeside(target, temporary);
    if (file == INVALID_HANDLE_VALUE)
        return pathFailure(path, GetLastError());
    DWORD error = ERROR_SUCCESS;
    if (!writeAll(file, bytes) || !FlushFileBuffers(file))
        error = GetLastError();
    // A network file system may report a failed write only here.
    if (!CloseHandle(file) && error == ERROR_SUCCESS)
        error = GetLastError();
    if (error == ERROR_SUCCESS)
        error = putInPlace(temporary, target, exists);
    if (error == ERROR_SUCCESS)
        return {};
    DeleteFileW(temporary.c_str());
    return systemFailure(error);
}
