#pragma once
// Windows-only helpers for the *_win.cpp files: paths as the W functions take them, and the system's
// own words for an error code.

#include <QString>

#include <string>
#include <string_view>

#include <windows.h>

namespace wintext {

// UTF-8 (as the program's std::string paths are) to UTF-16 and back.
std::wstring fromUtf8(std::string_view text);
std::string toUtf8(std::wstring_view text);

// A path in the form the W functions take: backslashes, UTF-16, zero-terminated.
std::wstring nativePath(const QString &path);

// The system's message for `code` (in the language of the user's Windows), without the line end.
QString errorText(DWORD code);

} // namespace wintext
