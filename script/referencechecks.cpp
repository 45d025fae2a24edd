#include "script/referencechecks.h"

namespace script {
namespace {

QString wordOf(const JumpCommand *jump)
{
    return QString::fromUtf16(jump->word.data(), qsizetype(jump->word.size()));
}

} // namespace

bool jumpWithoutAt(const ReferenceSight &sight, QStringList &words)
{
    if (!sight.jump || sight.name.startsWith(u'@') || !sight.definedThere(u'@' + sight.name.toString()))
        return false;
    words = {wordOf(sight.jump), sight.name.toString()};
    return true;
}

bool jumpToOtherScript(const ReferenceSight &sight, QStringList &words)
{
    if (!sight.jump || sight.definedElsewhere.isEmpty())
        return false;
    words = {wordOf(sight.jump), sight.written.toString(), sight.definedElsewhere};
    return true;
}

bool linkToOtherScript(const ReferenceSight &sight, QStringList &words)
{
    if (sight.jump || sight.definedElsewhere.isEmpty())
        return false;
    words = {sight.written.toString(), sight.definedElsewhere};
    return true;
}

bool jumpToNowhere(const ReferenceSight &sight, QStringList &words)
{
    if (!sight.jump)
        return false;
    words = {wordOf(sight.jump), sight.written.toString()};
    return true;
}

bool linkToNowhere(const ReferenceSight &sight, QStringList &words)
{
    if (sight.jump)
        return false;
    words = {sight.written.toString()};
    return true;
}

bool callOutsideServer(const CallSight &sight, QStringList &words)
{
    if (sight.outcome != CallSight::Outcome::Outside)
        return false;
    words = {sight.path.toString()};
    return true;
}

bool callFileMissing(const CallSight &sight, QStringList &words)
{
    if (sight.outcome != CallSight::Outcome::Missing)
        return false;
    words = {sight.path.toString()};
    return true;
}

bool callLabelMissing(const CallSight &sight, QStringList &words)
{
    if (sight.outcome != CallSight::Outcome::LabelMissing)
        return false;
    words = {sight.path.toString(), sight.label.toString()};
    return true;
}

} // namespace script
