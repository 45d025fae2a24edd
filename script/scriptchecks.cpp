#include "script/scriptchecks.h"

#include "platform/asciitext.h"
#include "script/faultmessages.h"

#include <QHash>

namespace script {

void labelTwice(const ScriptSight &sight, QList<Finding> &found)
{
    const auto labels = sight.labelsByName;
    // The first definition of a name in each block it stands in, by block.
    QHash<int, const LabelMark *> firstInScope;
    for (size_t start = 0, end; start < labels.size(); start = end) {
        end = start + 1;
        while (end < labels.size() && sameIgnoringAsciiCase(labels[end]->name, labels[start]->name))
            ++end;
        if (end - start == 1)
            continue;
        firstInScope.clear();
        for (size_t k = start; k < end && labels[k]->defined; ++k) {
            const LabelMark *&first = firstInScope[labels[k]->scope];
            if (!first)
                first = labels[k];
            else
                found.append({labels[k]->line, {labels[k]->name.toString(), QString::number(first->line)}});
        }
    }
}

void elseWithoutIf(const ScriptSight &sight, QList<Finding> &found)
{
    // Before the first label the server reads nothing at all; that is not this fault.
    bool inBlock = false;
    bool conditionSeen = false;
    for (const SectionMark &mark : sight.sections) {
        switch (mark.header) {
        case Header::None:
            inBlock = true;
            conditionSeen = false;
            break;
        case Header::If:
        case Header::Or:
            conditionSeen = true;
            break;
        case Header::ElseAct:
        case Header::ElseSay:
            if (inBlock && !conditionSeen)
                found.append({mark.line, {asciiLowered(mark.written)}});
            break;
        default:
            break;
        }
    }
}

void braceNotClosed(const ScriptSight &sight, QList<Finding> &found)
{
    const BraceMark *open = nullptr;
    for (const BraceMark &brace : sight.braces) {
        if (!brace.opens) {
            open = nullptr;
            continue;
        }
        if (open)
            found.append({open->line, {QString::fromUtf16(messages::kBeforeNextBrace).arg(brace.line)}});
        open = &brace;
    }
    if (open)
        found.append({open->line, {QString::fromUtf16(messages::kBeforeTheEnd)}});
}

} // namespace script
