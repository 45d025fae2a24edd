#pragma once
// The checks that look at a jump or a link whose label is not where the server looks for it (the
// NPC's own script and the blocks its #call lines take in), and at the #call lines themselves.

#include "script/jumpcommands.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>

namespace script {

struct ReferenceSight {
    QStringView name;        // the label the server looks up
    QStringView written;     // as the script writes it, arguments and all
    const JumpCommand *jump; // nullptr for a link
    // Whether the scripts the server looks in define a label.
    const std::function<bool(QStringView)> &definedThere;
    QString definedElsewhere; // a file of the folder checked that defines the label; empty when none
};

// Each says whether the reference is its fault, and gives the words of the message; the first in
// the table that does is the one reported.

// "goto x" where "[@x]" is there.
bool jumpWithoutAt(const ReferenceSight &sight, QStringList &words);
// The label is defined, but only in another NPC's script.
bool jumpToOtherScript(const ReferenceSight &sight, QStringList &words);
bool linkToOtherScript(const ReferenceSight &sight, QStringList &words);
// The label is defined nowhere.
bool jumpToNowhere(const ReferenceSight &sight, QStringList &words);
bool linkToNowhere(const ReferenceSight &sight, QStringList &words);

// "#call [path] @label" as the server would take it.
struct CallSight {
    enum class Outcome : quint8 { Outside, Missing, LabelMissing };
    Outcome outcome;
    QStringView path;  // as written between the brackets
    QStringView label; // as written
};

bool callOutsideServer(const CallSight &sight, QStringList &words);
bool callFileMissing(const CallSight &sight, QStringList &words);
bool callLabelMissing(const CallSight &sight, QStringList &words);

} // namespace script
