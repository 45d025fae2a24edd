#pragma once
// The checks that look at a whole script: its labels, its section headers and its braces, as the
// script's facts are read (script/scriptfacts.cpp), without keeping its text.

#include "script/checkkind.h"
#include "script/linereader.h"

#include <QStringView>

#include <span>

namespace script {

struct LabelMark {
    QStringView name; // as written
    int line;
    int scope;    // the "{" block it stands in; 0 outside any
    bool defined; // false: the label of a #call line, which the called block brings in
};

// A label line (Header::None) or a section header, in the order of the text.
struct SectionMark {
    int line;
    Header header;
    QStringView written; // the header word as written
};

struct BraceMark {
    int line;
    bool opens;
};

struct ScriptSight {
    // Every label, by name (capitals A-Z ignored), those of one name in the order of the text with
    // the definitions first.
    std::span<const LabelMark *const> labelsByName;
    std::span<const SectionMark> sections;
    std::span<const BraceMark> braces;
};

// A label defined twice in one block: the server keeps the first.
void labelTwice(const ScriptSight &sight, QList<Finding> &found);
// "#elseact" or "#elsesay" with no "#if" (or "#or") before it in its label's block.
void elseWithoutIf(const ScriptSight &sight, QList<Finding> &found);
// In a file #call takes blocks from: a "{" that no "}" closes before the next "{" or the end, so
// that a block runs on into what follows it.
void braceNotClosed(const ScriptSight &sight, QList<Finding> &found);

} // namespace script
