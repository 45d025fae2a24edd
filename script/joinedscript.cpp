#include "script/joinedscript.h"

#include "platform/asciitext.h"
#include "script/checkprogress.h"

#include <QSet>

#include <deque>

namespace script {

JoinedScript::JoinedScript(const ScriptFacts &own, const QString &folder, CallTargets &targets, CheckProgress *progress)
    : m_own(own)
{
    std::deque<const CallUse *> waiting;
    for (const CallUse &call : own.calls)
        waiting.push_back(&call);
    QSet<QString> taken; // file and label
    while (!waiting.empty()) {
        if (progress && progress->stopped()) {
            m_known = false;
            return;
        }
        const CallUse &call = *waiting.front();
        waiting.pop_front();
        const CallTargets::Block block = targets.blockOf(call, folder, progress);
        if (!block.known || !block.readable) {
            m_known = false;
            continue;
        }
        // A file that is not there, or has no such label, gives nothing: the server takes nothing in.
        if (!block.facts)
            continue;
        const QString key = block.path + u'|' + asciiLowered(call.label);
        if (taken.contains(key))
            continue;
        taken.insert(key);
        m_blocks.push_back({block.facts, block.path, block.lines});
        const auto [first, end] = block.facts->callsWithin(block.lines);
        for (int i = first; i < end; ++i) {
            waiting.push_back(&block.facts->calls[size_t(i)]);
            m_calledLabels.add(block.facts->calls[size_t(i)].label);
        }
    }
}

bool JoinedScript::holds(QStringView label) const
{
    if (m_own.holds(label) || m_calledLabels.holds(label))
        return true;
    for (const Part &part : m_blocks)
        if (part.facts->definesWithin(label, part.lines))
            return true;
    return false;
}

} // namespace script
