#pragma once
// On screen "\r\n" in a caption of the constant tables is one line break.

#include "platform/tabletext.h"

#include <QString>

#include <string_view>

inline QString captionText(std::string_view caption)
{
    return fromTable(caption).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}
