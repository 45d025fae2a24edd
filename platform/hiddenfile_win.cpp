#include "platform/hiddenfile.h"

#include "platform/wintext_win.h"

// Windows hides a file by its attribute; the name stays as it is.
QString hiddenFileName(const QString &name) { return name; }

bool markHidden(const QString &path)
{
    const std::wstring native = wintext::nativePath(path);
    const DWORD attributes = GetFileAttributesW(native.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES
        && SetFileAttributesW(native.c_str(), (attributes & ~DWORD(FILE_ATTRIBUTE_NORMAL)) | FILE_ATTRIBUTE_HIDDEN);
}
