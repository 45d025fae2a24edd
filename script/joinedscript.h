#pragma once
// What the server joins into one NPC's script: the script's own file and the blocks its #call lines
// take in from QuestDiary, and the blocks their #call lines take in, in turn. A jump or link is
// looked up there and nowhere else.

#include "script/calltargets.h"
#include "script/scriptfacts.h"

#include <QString>
#include <QStringView>

#include <vector>

namespace script {

class CheckProgress;

class JoinedScript
{
public:
    // `own` is the script of a file in `folder`.
    JoinedScript(const ScriptFacts &own, const QString &folder, CallTargets &targets, CheckProgress *progress);

    // Whether every #call could be followed: false where the server would look is unknown (no
    // server folder), or a file a block is taken from could not be read far enough.
    bool known() const { return m_known; }

    // Whether the joined script defines `label`, or a #call line takes it in.
    bool holds(QStringView label) const;

    struct Part {
        const ScriptFacts *facts;
        QString path; // absolute
        CalledBlock lines;
    };
    // The blocks taken in, each once.
    const std::vector<Part> &blocks() const { return m_blocks; }

private:
    const ScriptFacts &m_own;
    std::vector<Part> m_blocks;
    LabelSet m_calledLabels; // the labels of the #call lines within the blocks
    bool m_known = true;
};

} // namespace script
