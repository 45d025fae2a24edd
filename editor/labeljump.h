#pragma once
// Where a label's use leads in the script: the line that defines the label, or, when there is none
// to go to, what to tell the user (the server answers the label itself, it lives in the file that
// #call names, the script defines no such label).

#include "script/linereader.h"

#include <QString>

struct LabelJump {
    int line = 0;   // the definition's line, 1-based; 0 when there is nowhere to go
    QString whyNot; // when line is 0
};

class QTextDocument;

// The jump from column `column` of `line` (read as `reading`) within the script `document`, which
// is read whole only when there is a label to look for.
LabelJump labelJumpAt(const QTextDocument &document, QStringView line, const script::LineReading &reading, int column);
