#include "script/checker.h"

#include "platform/filenames.h"
#include "script/callresolver.h"
#include "script/checkprogress.h"
#include "script/faultmessages.h"
#include "script/scriptfacts.h"
#include "script/scriptfile.h"
#include "script/serverfolderindex.h"

#include <QSet>

#include <algorithm>
#include <memory>

namespace script {
namespace {

QString text(const char16_t *table)
{
    return QString::fromUtf16(table);
}

QString referenceFault(const LabelUse &use)
{
    if (use.jump)
        return text(messages::kJumpToNowhere)
            .arg(QString::fromUtf16(use.jump->word.data(), qsizetype(use.jump->word.size())), use.name);
    return text(messages::kLinkToNowhere).arg(use.name);
}

void sortByLine(QList<Fault> &faults)
{
    std::stable_sort(faults.begin(), faults.end(), [](const Fault &a, const Fault &b) { return a.line < b.line; });
}

// The line a zero byte right after `text` stands on.
int lineAfter(QStringView text)
{
    int line = 1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\n' || (text[i] == u'\r' && (i + 1 == text.size() || text[i + 1] != u'\n')))
            ++line;
    }
    return line;
}

Fault zeroByteFault(const ScriptFileText &file)
{
    return {lineAfter(file.text), text(messages::kZeroByte).arg(file.zeroByte + 1)};
}

ReadProgress readingFor(CheckProgress *progress)
{
    if (!progress)
        return {};
    return [progress](qint64 read, qint64 size) { return progress->readBytes(read, size); };
}

// What "#call" reaches: the files, each read once, and what could not be read, each said once.
class CallTargets
{
public:
    // A file of the folder checked, read already.
    void know(const QString &absolutePath, const ScriptFacts *facts, qint64 zeroByte)
    {
        m_targets.insert(absolutePath, {facts, {}, zeroByte});
    }
    // A file or folder of the folder checked that could not be read, and was said so already.
    void knowUnreadable(const QString &absolutePath) { m_said.insert(absolutePath); }

    // Whether scripts in `folder` lie in the QuestDiary folder that serves them.
    bool isCalledFile(const QString &folder)
    {
        const QString questDiary = m_resolver.questDiaryFor(folder);
        const QString cleaned = absoluteFilePath(folder);
        return !questDiary.isEmpty() && (cleaned == questDiary || cleaned.startsWith(questDiary + u'/'));
    }

    // What to say about `call` made in a script of `folder`: a fault, or a file or folder it could
    // not read (once for each), or nothing when the label is there.
    struct Verdict {
        QString fault;
        UnreadableFile unreadable; // its path is empty when there is none
        bool known = true;         // false outside a server folder: where the server would look is unknown
    };
    Verdict check(const CallUse &call, const QString &folder, CheckProgress *progress)
    {
        const QString questDiary = m_resolver.questDiaryFor(folder);
        if (questDiary.isEmpty())
            return {{}, {}, false};
        const CallFile file = m_resolver.resolve(questDiary, call.path);
        switch (file.outcome) {
        case CallFile::Outcome::Outside:
            return {text(messages::kCallOutsideServer).arg(call.path), {}};
        case CallFile::Outcome::Missing:
            return {text(messages::kCallFileMissing).arg(call.path), {}};
        case CallFile::Outcome::Unreadable:
            return unreadable(file.path, file.reason, call.line);
        case CallFile::Outcome::Found:
            break;
        }
        const Target &target = targetOf(file.path, progress);
        if (!target.facts)
            return unreadable(file.path, target.reason, call.line);
        if (target.facts->defines(call.label))
            return {};
        // The label may stand after the zero byte.
        if (target.zeroByte >= 0)
            return unreadable(file.path, text(messages::kZeroByte).arg(target.zeroByte + 1), call.line);
        return {text(messages::kCallLabelMissing).arg(call.path, call.label), {}};
    }

private:
    struct Target {
        const ScriptFacts *facts = nullptr; // nullptr when the file could not be read
        QString reason;
        qint64 zeroByte = -1;
    };

    Verdict unreadable(const QString &path, const QString &reason, int line)
    {
        if (m_said.contains(path))
            return {};
        m_said.insert(path);
        return {{}, {path, reason, line}};
    }

    const Target &targetOf(const QString &path, CheckProgress *progress)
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

    CallResolver m_resolver;
    QHash<QString, Target> m_targets;
    QSet<QString> m_said;
    std::vector<std::unique_ptr<ScriptFacts>> m_read;
};

// The faults and unreadable files of `facts`' #call lines, made in a script of `folder`.
void checkCalls(const ScriptFacts &facts, const QString &folder, CallTargets &targets, CheckProgress *progress,
                QList<Fault> &faults, QList<UnreadableFile> &unreadable)
{
    for (const CallUse &call : facts.calls) {
        if (progress && progress->stopped())
            return;
        const CallTargets::Verdict verdict = targets.check(call, folder, progress);
        if (!verdict.fault.isEmpty())
            faults.append({call.line, verdict.fault});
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
    // A file under QuestDiary is #called into other scripts, and its links and jumps may land in
    // their labels: alone, where the server would look is not known.
    if (folder.isEmpty() || !targets.isCalledFile(folder)) {
        for (const LabelUse &use : facts.unresolved) {
            if (textComplete)
                check.faults.append({use.line, referenceFault(use)});
            else
                ++check.referencesLeftOut;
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
    if (!verdict.fault.isEmpty())
        return {CallCheck::Outcome::Fault, verdict.fault};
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
        check.faults.append(zeroByteFault(file));
        sortByLine(check.faults);
    }
    if (progress)
        progress->fileDone();
    return check;
}

namespace {

// Of the labels that some script cannot resolve itself, the ones another script defines: a few
// names looked for among all labels, rather than all labels gathered.
LabelSet labelsDefinedElsewhere(const FolderSnapshot &folder)
{
    LabelSet wanted, found;
    for (const auto &file : folder.files) {
        if (!file->facts.isScript)
            continue;
        for (const LabelUse &use : file->facts.unresolved) {
            wanted.add(use.name);
            if (use.name.startsWith(u"@@"))
                wanted.add(QStringView(use.name).sliced(1));
        }
    }
    if (wanted.isEmpty())
        return found;
    for (const auto &file : folder.files) {
        if (!file->facts.isScript)
            continue;
        file->facts.forEachLabelKey([&](QStringView key) {
            if (wanted.holdsKey(key))
                found.add(key);
        });
    }
    return found;
}

} // namespace

FolderCheck checkFolder(const QString &folder, CheckProgress *progress)
{
    const std::shared_ptr<ServerFolderIndex> index = ServerFolderIndex::build(folder, progress);
    if (progress && progress->stopped())
        return {};
    return checkFolder(*index, progress);
}

FolderCheck checkFolder(const ServerFolderIndex &index, CheckProgress *progress)
{
    FolderCheck result;
    const std::shared_ptr<const FolderSnapshot> folder = index.snapshot();
    CallTargets targets;
    // Labels may be defined in what could not be read: then no link or jump is called undefined.
    // A file that is not text defines no label the server would find.
    bool everythingRead = folder->complete;
    for (const UnreadEntry &unread : folder->unreadable) {
        result.unreadable.append({index.shownPath(unread.path), unread.reason});
        targets.knowUnreadable(index.absolutePath(unread.path));
        everythingRead = everythingRead && unread.notText;
    }
    result.filesRead = int(folder->files.size());
    const LabelSet definedElsewhere = labelsDefinedElsewhere(*folder);
    const auto inTheFolder = [&definedElsewhere](QStringView label) { return definedElsewhere.holds(label); };
    for (const auto &file : folder->files) {
        targets.know(index.absolutePath(file->path), &file->facts, file->zeroByte);
        everythingRead = everythingRead && file->zeroByte < 0;
    }
    for (const auto &file : folder->files) {
        if (progress && progress->stopped())
            return result;
        QList<Fault> faults;
        if (file->zeroByte >= 0)
            faults.append({file->zeroByteLine, text(messages::kZeroByte).arg(file->zeroByte + 1)});
        if (file->facts.isScript) {
            faults += file->facts.ownFaults;
            for (const LabelUse &use : file->facts.unresolved) {
                if (referenceResolves(use.name, inTheFolder))
                    continue;
                if (everythingRead)
                    faults.append({use.line, referenceFault(use)});
                else
                    ++result.referencesLeftOut;
            }
            QList<UnreadableFile> unreadable;
            checkCalls(file->facts, index.absolutePath(file->path) + QStringLiteral("/.."), targets, progress, faults,
                       unreadable);
            for (UnreadableFile &each : unreadable)
                result.unreadable.append({each.path, each.reason});
        }
        if (!faults.isEmpty()) {
            sortByLine(faults);
            result.files.append({file->path, faults});
        }
    }
    const auto byPath = [](const auto &a, const auto &b) { return a.path < b.path; };
    std::sort(result.files.begin(), result.files.end(), byPath);
    std::sort(result.unreadable.begin(), result.unreadable.end(), byPath);
    return result;
}

} // namespace script
