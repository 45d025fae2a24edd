#pragma once
// The kinds of report the checker makes, one for each check, and what a check finds: a line and the
// words its message is made of. script/checkunits.h lists the checks with what each looks at and
// its message.

#include <QList>
#include <QString>
#include <QStringList>

namespace script {

enum class CheckKind : quint8 {
    ZeroByte,
    LabelTwice,
    ElseWithoutIf,
    LinkReadAsLabel,
    CommandInDialogue,
    LinkNotClosed,
    TextAfterHeader,
    BraceNotClosed,
    JumpWithoutAt,
    JumpToOtherScript,
    LinkToOtherScript,
    JumpToNowhere,
    LinkToNowhere,
    CallOutsideServer,
    CallFileMissing,
    CallLabelMissing,
    NpcScriptMissing,
    MapLinkToNowhere,
    MonsterMapUndefined,
};

struct Finding {
    int line; // 1-based
    QStringList words; // for %1, %2, ... of the check's message
};

// A finding in one of the lists beside the scripts.
struct ListFinding {
    QString path; // the list, as the check names the files it read
    int line;
    QStringList words;
};

} // namespace script
