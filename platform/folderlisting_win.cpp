#include "platform/folderlisting.h"

#include "platform/systemfile.h"
#include "platform/wintext_win.h"

namespace {

// The attributes of what the link at `path` leads to; INVALID_FILE_ATTRIBUTES when it leads nowhere.
DWORD attributesBehind(const std::wstring &path)
{
    // Opening follows the link; the attributes alone are the link's own.
    const HANDLE file = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return INVALID_FILE_ATTRIBUTES;
    BY_HANDLE_FILE_INFORMATION information;
    const bool known = GetFileInformationByHandle(file, &information);
    CloseHandle(file);
    return known ? information.dwFileAttributes : INVALID_FILE_ATTRIBUTES;
}

// What a path with these attributes is, a link followed to what it leads to.
EntryKind kindOf(const std::wstring &path, DWORD attributes)
{
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
        attributes = attributesBehind(path);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return EntryKind::Missing;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return EntryKind::Folder;
    if (attributes & FILE_ATTRIBUTE_DEVICE)
        return EntryKind::Other;
    return EntryKind::File;
}

} // namespace

FolderListing listFolder(const QString &folder)
{
    FolderListing listing;
    std::wstring native = wintext::nativePath(folder.isEmpty() ? QStringLiteral(".") : folder);
    if (!native.ends_with(L'\\'))
        native += L'\\';
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileExW((native + L'*').c_str(), FindExInfoBasic, &found, FindExSearchNameMatch,
                                           nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) {
        listing.failure = systemFileFailure(long(GetLastError()), folder);
        return listing;
    }
    do {
        const std::wstring_view name(found.cFileName);
        if (name == L"." || name == L"..")
            continue;
        const bool link = found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT;
        listing.entries.append({QString::fromWCharArray(name.data(), qsizetype(name.size())),
                                kindOf(native + std::wstring(name), found.dwFileAttributes), link});
    } while (FindNextFileW(search, &found));
    if (GetLastError() != ERROR_NO_MORE_FILES)
        listing.failure = systemFileFailure(long(GetLastError()), folder);
    FindClose(search);
    return listing;
}

EntryKind entryKind(const QString &path, FileFailure *failure)
{
    const DWORD attributes = GetFileAttributesW(wintext::nativePath(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        if (failure)
            *failure = systemFileFailure(long(GetLastError()), path);
        return EntryKind::Missing;
    }
    return kindOf(wintext::nativePath(path), attributes);
}
