#pragma once
// Texts of the constant tables (captions, snippets, font names) are UTF-8 in the source.

#include <QString>

#include <string_view>

inline QString fromTable(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}
