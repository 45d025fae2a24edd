#include "platform/filestore.h"

#include "platform/wintext_win.h"

#include <QFileInfo>
#include <QRandomGenerator>

namespace {

// A new file beside `target` (the same volume, so that the rename is one step), open for writing.
HANDLE createTemporaryBeside(const std::wstring &target, std::wstring &temporary)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = target + L'.' + QString::number(QRandomGenerator::global()->generate() % 0x1000000, 36).toStdWString();
        const HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                        nullptr);
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS)
            return file;
    }
    return INVALID_HANDLE_VALUE;
}

bool writeAll(HANDLE file, const QByteArray &bytes)
{
    const char *data = bytes.constData();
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

// Puts the written file in place of `target`. An existing file is replaced in one step that keeps its
// attributes, creation time and permissions (ReplaceFileW); a file system without that gets a plain
// replacing move. A new name is taken by a move that never replaces what appeared there meanwhile.
DWORD putInPlace(const std::wstring &temporary, const std::wstring &target)
{
    if (GetFileAttributesW(target.c_str()) == INVALID_FILE_ATTRIBUTES) {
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

// Written beside the target, flushed to the disk, then renamed over it: a full disk or a crash leaves
// the old file whole, and no temporary file stays behind after a failure.
QString writeFileAtomically(const QString &path, const QByteArray &bytes)
{
    const std::wstring target = wintext::nativePath(QFileInfo(path).absoluteFilePath());
    std::wstring temporary;
    const HANDLE file = createTemporaryBeside(target, temporary);
    if (file == INVALID_HANDLE_VALUE)
        return wintext::errorText(GetLastError());
    DWORD error = ERROR_SUCCESS;
    if (!writeAll(file, bytes) || !FlushFileBuffers(file))
        error = GetLastError();
    CloseHandle(file);
    if (error == ERROR_SUCCESS)
        error = putInPlace(temporary, target);
    if (error == ERROR_SUCCESS)
        return {};
    DeleteFileW(temporary.c_str());
    return wintext::errorText(error);
}
