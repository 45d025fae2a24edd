#include "script/checker.h"

#include "platform/filenames.h"
#include "script/calltargets.h"
#include "script/checkprogress.h"
#include "script/checkunits.h"
#include "script/faultmessages.h"
#include "script/joinedscript.h"
#include "script/scriptfacts.h"
#include "script/scriptfile.h"
#include "script/serverchecks.h"
#include "script/serverfolderindex.h"
#include "script/textlines.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace script {
namespace {

QString text(const char16_t *table)
{
    return QString::fromUtf16(table);
}

void sortByLine(QList<Fault> &faults)
{
    std::stable_sort(faults.begin(), faults.end(), [](const Fault &a, const Fault &b) { return a.line < b.line; });
}

// The faults the units that look at the bytes of a file find in it.
QList<Fault> fileFaults(qint64 zeroByte, int zeroByteLine)
{
    QList<Fault> faults;
    forEachUnit<LookAtFile>([&](CheckKind kind, const LookAtFile &unit) {
        QList<Finding> found;
        unit.find(zeroByte, zeroByteLine, found);
        for (const Finding &finding : found)
            faults.append(faultOf(kind, finding.line, finding.words));
        return false;
    });
    return faults;
}

ReadProgress readingFor(CheckProgress *progress)
{
    if (!progress)
        return {};
    return [progress](qint64 read, qint64 size) { return progress->readBytes(read, size); };
}

// The faults and unreadable files of `facts`' #call lines, made in a script of `folder`.
void checkCalls(const ScriptFacts &facts, const QString &folder, CallTargets &targets, CheckProgress *progress,
                QList<Fault> &faults, QList<UnreadableFile> &unreadable)
{
    for (const CallUse &call : facts.calls) {
        if (progress && progress->stopped())
            return;
        const CallTargets::Verdict verdict = targets.check(call, folder, progress);
        if (verdict.fault)
            faults.append(*verdict.fault);
        if (!verdict.unreadable.path.isEmpty())
            unreadable.append(verdict.unreadable);
    }
}

ScriptCheck checkFacts(const ScriptFacts &facts, const QString &filePath, bool textComplete, CheckProgress *progress)
{
    ScriptCheck check;
    if (!facts.isScript)
        return check;
    check.faults = facts.ownFaults;
    CallTargets targets;
    const QString folder = filePath.isEmpty() ? QString() : absoluteFilePath(filePath + QStringLiteral("/.."));
    const bool called = !folder.isEmpty() && targets.isCalledFile(folder);
    // A file under QuestDiary is #called into other scripts, and its links and jumps may land in
    // their labels: alone, where the server would look is not known. An NPC's script is looked in
    // with the blocks its #call lines take in; a text of unknown place, alone.
    if (called) {
        check.faults += facts.calledFileFaults;
    } else {
        std::optional<JoinedScript> joined;
        if (!folder.isEmpty())
            joined.emplace(facts, folder, targets, progress);
        const bool joinedKnown = joined && joined->known();
        const std::function<bool(QStringView)> there = [&](QStringView label) {
            return joinedKnown ? joined->holds(label) : facts.holds(label);
        };
        for (const LabelUse &use : facts.unresolved) {
            if (referenceResolves(use.name, there))
                continue;
            if (!textComplete || (joined && !joinedKnown && !facts.calls.empty())) {
                ++check.referencesLeftOut;
                continue;
            }
            const QString written = use.written();
            check.faults.append(referenceFault({use.name, written, use.jump, there, {}}, use.line));
        }
    }
    if (!folder.isEmpty())
        checkCalls(facts, folder, targets, progress, check.faults, check.unreadable);
    sortByLine(check.faults);
    return check;
}

} // namespace

int FolderCheck::faultCount() const
{
    int count = 0;
    for (const FileFaults &file : files)
        count += int(file.faults.size());
    return count;
}

QString neverLoadedMark(NeverLoaded neverLoaded)
{
    switch (neverLoaded) {
    case NeverLoaded::No:
        break;
    case NeverLoaded::NotNamed:
        return u' ' + text(messages::kNeverLoaded);
    case NeverLoaded::OldCopy:
        return u' ' + text(messages::kOldCopy);
    }
    return {};
}

int FolderCheck::neverLoadedFaultCount() const
{
    int count = 0;
    for (const FileFaults &file : files)
        if (file.neverLoaded != NeverLoaded::No)
            count += int(file.faults.size());
    return count;
}

ScriptCheck checkText(QStringView text, const QString &filePath, CheckProgress *progress)
{
    return checkFacts(readScriptFacts(text), filePath, true, progress);
}

QList<Fault> checkScript(QStringView text, const QString &filePath)
{
    return checkText(text, filePath).faults;
}

CallCheck checkCall(const QString &callPath, const QString &label, const QString &scriptPath, CheckProgress *progress)
{
    if (scriptPath.isEmpty())
        return {};
    CallTargets targets;
    const CallTargets::Verdict verdict = targets.check({callPath, label, 0},
                                                       absoluteFilePath(scriptPath + QStringLiteral("/..")), progress);
    if (!verdict.known)
        return {};
    if (verdict.fault)
        return {CallCheck::Outcome::Fault, verdict.fault->message};
    if (!verdict.unreadable.path.isEmpty())
        return {CallCheck::Outcome::Unreadable,
                text(messages::kUnreadable).arg(verdict.unreadable.path, verdict.unreadable.reason)};
    return {CallCheck::Outcome::Found, {}};
}

ScriptCheck checkFile(const QString &path, CheckProgress *progress)
{
    if (progress) {
        progress->addFiles(1);
        progress->startFile(path);
    }
    const ScriptFileText file = readScriptFile(path, readingFor(progress));
    if (!file.ok) {
        ScriptCheck check;
        check.textRead = false;
        if (!progress || !progress->stopped())
            check.unreadable.append({path, file.error});
        if (progress)
            progress->fileDone();
        return check;
    }
    const bool whole = file.zeroByte < 0;
    ScriptCheck check = checkFacts(readScriptFacts(file.text), path, whole, progress);
    if (!whole) {
        check.faults += fileFaults(file.zeroByte, lineAfter(file.text));
        sortByLine(check.faults);
    }
    if (progress)
        progress->fileDone();
    return check;
}

FolderCheck checkFolder(const QString &folder, CheckProgress *progress)
{
    const std::shared_ptr<ServerFolderIndex> index = ServerFolderIndex::build(folder, progress);
    if (progress && progress->stopped())
        return {};
    return checkFolder(*index, progress);
}

FolderCheck checkFolder(const ServerFolderIndex &index, CheckProgress *progress)
{
    const std::shared_ptr<const FolderSnapshot> folder = index.snapshot();
    // Labels may be defined in what could not be read: then no link or jump is called undefined.
    // A file that is not text defines no label the server would find.
    ReadFolder read{index.folder(), index.absoluteFolder(), {}, {}, folder->complete};
    for (const UnreadEntry &unread : folder->unreadable) {
        read.unreadable.append({index.shownPath(unread.path), unread.reason});
        read.everythingRead = read.everythingRead && unread.notText;
    }
    read.files.reserve(folder->files.size());
    for (const auto &file : folder->files) {
        read.files.push_back(
            {file->path, index.absolutePath(file->path), &file->facts, file->zeroByte, file->zeroByteLine});
        read.everythingRead = read.everythingRead && file->zeroByte < 0;
    }
    return checkReadFolder(read, progress);
}

} // namespace script
