#pragma once
// The server compares command words and labels ignoring the capitals A-Z and nothing else (a
// Chinese character has no capital), and so do we.

#include <QString>
#include <QStringView>

#include <string_view>

namespace script {

inline char16_t lowerAscii(char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c; }

// `lower` is given in small letters.
inline bool equalsAsciiNoCase(QStringView text, std::u16string_view lower)
{
    if (text.size() != qsizetype(lower.size()))
        return false;
    const char16_t *s = text.utf16();
    for (size_t i = 0; i < lower.size(); ++i)
        if (lowerAscii(s[i]) != lower[i])
            return false;
    return true;
}

inline bool sameIgnoringAsciiCase(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i].unicode()) != lowerAscii(b[i].unicode()))
            return false;
    return true;
}

inline bool startsWithAsciiNoCase(QStringView text, std::u16string_view lower)
{
    return text.size() >= qsizetype(lower.size()) && equalsAsciiNoCase(text.first(qsizetype(lower.size())), lower);
}

// The form in which two labels or words are compared: A-Z made small.
inline QString asciiLowered(QStringView text)
{
    QString out(text.size(), Qt::Uninitialized);
    char16_t *d = reinterpret_cast<char16_t *>(out.data());
    const char16_t *s = text.utf16();
    for (qsizetype i = 0; i < text.size(); ++i)
        d[i] = lowerAscii(s[i]);
    return out;
}

} // namespace script
