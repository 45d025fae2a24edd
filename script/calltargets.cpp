#include "script/calltargets.h"

#include "platform/filenames.h"
#include "script/checkprogress.h"
#include "script/checkunits.h"
#include "script/scriptfile.h"

#include <limits>

namespace script {
namespace {

QString text(const char16_t *table)
{
    return QString::fromUtf16(table);
}

ReadProgress readingFor(CheckProgress *progress)
{
    if (!progress)
        return {};
    return [progress](qint64 read, qint64 size) { return progress->readBytes(read, size); };
}

// The fault the call units find in a #call line, if any.
std::optional<Fault> callFault(const CallUse &call, CallSight::Outcome outcome)
{
    std::optional<Fault> fault;
    const CallSight sight{outcome, call.path, call.label};
    forEachUnit<LookAtCall>([&](CheckKind kind, const LookAtCall &unit) {
        QStringList words;
        if (unit.find(sight, words))
            fault = faultOf(kind, call.line, words);
        return fault.has_value();
    });
    return fault;
}

} // namespace

void CallTargets::know(const QString &absolutePath, const ScriptFacts *facts, qint64 zeroByte)
{
    m_targets.insert(absolutePath, {facts, {}, zeroByte});
}

QString CallTargets::questDiaryFor(const QString &folder)
{
    // The #call lines of one file come one after another: its folder is asked about again and again.
    if (folder != m_lastFolder || m_lastFolder.isNull()) {
        m_lastFolder = folder;
        m_lastQuestDiary = m_resolver.questDiaryFor(folder);
    }
    return m_lastQuestDiary;
}

CallFile CallTargets::resolve(const QString &questDiary, const QString &callPath)
{
    // A folder check asks about one QuestDiary, and about the same few paths again and again.
    if (questDiary != m_resolvedIn) {
        m_resolvedIn = questDiary;
        m_resolvedPaths.clear();
    }
    if (const auto known = m_resolvedPaths.constFind(callPath); known != m_resolvedPaths.cend())
        return *known;
    const CallFile file = m_resolver.resolve(questDiary, callPath);
    m_resolvedPaths.insert(callPath, file);
    return file;
}

bool CallTargets::isCalledFile(const QString &folder)
{
    const QString questDiary = questDiaryFor(folder);
    const QString cleaned = absoluteFilePath(folder);
    return !questDiary.isEmpty() && (cleaned == questDiary || cleaned.startsWith(questDiary + u'/'));
}

CallTargets::Verdict CallTargets::check(const CallUse &call, const QString &folder, CheckProgress *progress)
{
    const QString questDiary = questDiaryFor(folder);
    if (questDiary.isEmpty())
        return {{}, {}, false, {}};
    const CallFile file = resolve(questDiary, call.path);
    switch (file.outcome) {
    case CallFile::Outcome::Outside:
        return {callFault(call, CallSight::Outcome::Outside), {}, true, {}};
    case CallFile::Outcome::Missing:
        return {callFault(call, CallSight::Outcome::Missing), {}, true, {}};
    case CallFile::Outcome::Unreadable:
        return unreadable(file.path, file.reason, call.line);
    case CallFile::Outcome::Found:
        break;
    }
    const Target &target = targetOf(file.path, progress);
    if (!target.facts) {
        Verdict verdict = unreadable(file.path, target.reason, call.line);
        verdict.target = file.path;
        return verdict;
    }
    if (target.facts->defines(call.label))
        return {{}, {}, true, file.path};
    // The label may stand after the zero byte.
    if (target.zeroByte >= 0) {
        Verdict verdict = unreadable(file.path, text(messages::kZeroByte).arg(target.zeroByte + 1), call.line);
        verdict.target = file.path;
        return verdict;
    }
    return {callFault(call, CallSight::Outcome::LabelMissing), {}, true, file.path};
}

CallTargets::Block CallTargets::blockOf(const CallUse &call, const QString &folder, CheckProgress *progress)
{
    const QString questDiary = questDiaryFor(folder);
    if (questDiary.isEmpty())
        return {nullptr, {}, {}, false, false};
    const CallFile file = resolve(questDiary, call.path);
    if (file.outcome == CallFile::Outcome::Unreadable)
        return {nullptr, file.path, {}, false, true};
    if (file.outcome != CallFile::Outcome::Found)
        return {};
    const Target &target = targetOf(file.path, progress);
    if (!target.facts)
        return {nullptr, file.path, {}, false, true};
    const CalledBlock lines = target.facts->blockOf(call.label);
    // A zero byte cuts the file short: the block, or the label, may go on after it.
    if (target.zeroByte >= 0 && (!lines.found() || lines.end == std::numeric_limits<int>::max()))
        return {nullptr, file.path, {}, false, true};
    return {lines.found() ? target.facts : nullptr, file.path, lines, true, true};
}

CallTargets::Verdict CallTargets::unreadable(const QString &path, const QString &reason, int line)
{
    if (m_said.contains(path))
        return {};
    m_said.insert(path);
    return {{}, {path, reason, line}, true, {}};
}

const CallTargets::Target &CallTargets::targetOf(const QString &path, CheckProgress *progress)
{
    auto known = m_targets.find(path);
    if (known != m_targets.end())
        return *known;
    const ScriptFileText file = readScriptFile(path, readingFor(progress));
    Target target{nullptr, file.error, file.zeroByte};
    if (file.ok) {
        m_read.push_back(std::make_unique<ScriptFacts>(readScriptFacts(file.text)));
        target.facts = m_read.back().get();
    }
    return *m_targets.insert(path, target);
}

} // namespace script
