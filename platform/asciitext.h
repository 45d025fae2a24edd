#pragma once
// Letter case and blanks of ASCII only: A-Z turn into a-z and nothing else changes. Script words,
// labels, URL schemes and header names are compared this way; std::tolower follows the locale and
// QString::toLower lowers far more than that (a Chinese text must come back as it went in).

#include <QString>
#include <QStringView>

#include <string>
#include <string_view>

constexpr bool isUpperAscii(char16_t c) { return c >= u'A' && c <= u'Z'; }
constexpr char16_t lowerAscii(char16_t c) { return isUpperAscii(c) ? char16_t(c + 32) : c; }
constexpr char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

inline bool hasUpperAscii(QStringView text)
{
    for (QChar c : text) {
        if (isUpperAscii(c.unicode()))
            return true;
    }
    return false;
}

// In place.
inline void lowerAscii(QString &text)
{
    if (!hasUpperAscii(text))
        return; // no detach, no copy
    for (QChar &c : text)
        c = QChar(lowerAscii(c.unicode()));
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

inline std::string asciiLowered(std::string text)
{
    for (char &c : text)
        c = lowerAscii(c);
    return text;
}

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

inline bool equalsAsciiNoCase(std::string_view text, std::string_view lower)
{
    if (text.size() != lower.size())
        return false;
    for (size_t i = 0; i < lower.size(); ++i)
        if (lowerAscii(text[i]) != lower[i])
            return false;
    return true;
}

inline bool startsWithAsciiNoCase(QStringView text, std::u16string_view lower)
{
    return text.size() >= qsizetype(lower.size()) && equalsAsciiNoCase(text.first(qsizetype(lower.size())), lower);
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

// Space, tab and the line ends.
inline constexpr std::string_view kAsciiBlanks = " \t\r\n";

// `text` without the characters of `leading` at its start and of `trailing` at its end. The sets
// differ where a format says so: HTTP trims a header value's spaces and tabs, and its line end.
constexpr std::string_view trimmedAscii(std::string_view text, std::string_view leading = kAsciiBlanks,
                                        std::string_view trailing = kAsciiBlanks)
{
    while (!text.empty() && leading.find(text.front()) != std::string_view::npos)
        text.remove_prefix(1);
    while (!text.empty() && trailing.find(text.back()) != std::string_view::npos)
        text.remove_suffix(1);
    return text;
}
