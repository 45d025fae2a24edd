#pragma once
// The checks that look at one line of a script, as the reader reads it in the section it stands in:
// dialogue that the server reads otherwise than its writer meant.

#include "script/linereader.h"

#include <QStringList>
#include <QStringView>

namespace script {

struct LineSight {
    QStringView line;
    const LineReading &reading;
    Section section; // the section the line stands in
};

// Each says whether the line holds its fault and, when it does, gives the words of the message.

// "[返回/@main]": a link written with brackets at the start of a line, which the server takes for a label.
bool linkReadAsLabel(const LineSight &sight, QStringList &words);
// "goto @x", "break": a command where dialogue is, which the player sees as text.
bool commandInDialogue(const LineSight &sight, QStringList &words);
// "<取消/@还": a link with no ">".
bool linkNotClosed(const LineSight &sight, QStringList &words);
// "#if gender man", "#elseact8": a section header with more on its line.
bool textAfterHeader(const LineSight &sight, QStringList &words);

} // namespace script
