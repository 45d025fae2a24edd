#pragma once
// Where a label's use leads in the script: the line that defines the label; or the file that a #call
// line names, where the checker must look (checkCall); or the other files of the server folder, when
// the script defines no such label; or, when there is nowhere to go, what to tell the user (the
// server answers the label itself).

#include "script/linereader.h"

#include <QString>

struct LabelJump {
    int line = 0;   // the definition's line, 1-based; 0 when there is nowhere to go
    QString whyNot; // when line is 0 and the label does not come from a #call line
    bool called = false; // the label comes from the file that a #call line names
    QString callPath;    // that file, as the #call line writes it
    QString label;       // the label, as written where the jump starts
    // The script defines no such label: another file of its server folder may (label is set).
    bool elsewhere = false;
};

class QTextDocument;

// The jump from column `column` of `line` (read as `reading`) within the script `document`, which
// is read whole only when there is a label to look for.
LabelJump labelJumpAt(const QTextDocument &document, QStringView line, const script::LineReading &reading, int column);
