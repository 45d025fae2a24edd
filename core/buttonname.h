#pragma once
// The object name of a numbered button, the same in the keyword row, the category windows and the
// catalogue export: what tests and scripts that drive the program find a button by.

#include <QString>

inline QString buttonName(int number)
{
    return QStringLiteral("按钮%1").arg(number);
}
