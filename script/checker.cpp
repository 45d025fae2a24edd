#include "script/checker.h"

#include "script/callresolver.h"
#include "script/faultmessages.h"
#include "script/scriptfacts.h"
#include "script/scriptfile.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>
#include <memory>

namespace script {
namespace {

QString referenceFault(const LabelUse &use)
{
    if (use.jump)
        return QString::fromUtf16(messages::kJumpToNowhere)
            .arg(QString::fromUtf16(use.jump->word.data(), qsizetype(use.jump->word.size())), use.name);
    return QString::fromUtf16(messages::kLinkToNowhere).arg(use.name);
}

void sortByLine(QList<Fault> &faults)
{
    std::stable_sort(faults.begin(), faults.end(), [](const Fault &a, const Fault &b) { return a.line < b.line; });
}

// The labels of the files that "#call" reaches, each file read once.
class CallTargets
{
public:
    // Files already read, by absolute path, so that they are not read twice.
    void know(const QString &absolutePath, const ScriptFacts *facts) { m_facts.insert(absolutePath, facts); }

    // The facts of the file `path` (absolute), or nullptr when it cannot be read.
    const ScriptFacts *factsOf(const QString &path)
    {
        const auto known = m_facts.constFind(path);
        if (known != m_facts.cend())
            return *known;
        const ScriptFileText file = readScriptFile(path);
        const ScriptFacts *facts = nullptr;
        if (file.ok) {
            m_read.push_back(std::make_unique<ScriptFacts>(readScriptFacts(file.text)));
            facts = m_read.back().get();
        }
        m_facts.insert(path, facts);
        return facts;
    }

    // Whether scripts in `folder` lie in the QuestDiary folder that serves them.
    bool isCalledFile(const QString &folder)
    {
        const QString questDiary = m_resolver.questDiaryFor(folder);
        const QString cleaned = QDir::cleanPath(folder);
        return !questDiary.isEmpty() && (cleaned == questDiary || cleaned.startsWith(questDiary + u'/'));
    }

    // A fault for `call` made in a script of `folder`, or an empty text when it finds its label.
    QString check(const CallUse &call, const QString &folder)
    {
        const QString questDiary = m_resolver.questDiaryFor(folder);
        if (questDiary.isEmpty())
            return {}; // not inside a server folder: where the server would look is unknown
        const QString target = m_resolver.resolve(questDiary, call.path);
        const ScriptFacts *facts = target.isEmpty() ? nullptr : factsOf(target);
        if (!facts)
            return QString::fromUtf16(messages::kCallFileMissing).arg(call.path);
        if (!facts->defines(call.label))
            return QString::fromUtf16(messages::kCallLabelMissing).arg(call.path, call.label);
        return {};
    }

private:
    CallResolver m_resolver;
    QHash<QString, const ScriptFacts *> m_facts;
    std::vector<std::unique_ptr<ScriptFacts>> m_read;
};

} // namespace

int FolderCheck::faultCount() const
{
    int count = 0;
    for (const FileFaults &file : files)
        count += int(file.faults.size());
    return count;
}

QList<Fault> checkScript(QStringView text, const QString &filePath)
{
    const ScriptFacts facts = readScriptFacts(text);
    if (!facts.isScript)
        return {};
    QList<Fault> faults = facts.ownFaults;
    CallTargets targets;
    const QString folder = filePath.isEmpty() ? QString() : QFileInfo(filePath).absolutePath();
    // A file under QuestDiary is #called into other scripts, and its links and jumps may land in
    // their labels: alone, where the server would look is not known.
    if (folder.isEmpty() || !targets.isCalledFile(folder)) {
        for (const LabelUse &use : facts.unresolved)
            faults.append({use.line, referenceFault(use)});
    }
    if (!folder.isEmpty()) {
        for (const CallUse &call : facts.calls) {
            const QString fault = targets.check(call, folder);
            if (!fault.isEmpty())
                faults.append({call.line, fault});
        }
    }
    sortByLine(faults);
    return faults;
}

namespace {

struct ReadFile {
    QString relativePath;
    QString absolutePath;
    ScriptFacts facts;
};

// Every ".txt" file under `folder`, in the order the file system gives them.
QStringList textFilesUnder(const QString &folder)
{
    QStringList paths;
    QDirIterator found(folder, {QStringLiteral("*.txt")}, QDir::Files | QDir::System | QDir::Hidden,
                       QDirIterator::Subdirectories);
    while (found.hasNext())
        paths.append(found.next());
    return paths;
}

// Of the labels that some script cannot resolve itself, the ones another script defines: a few
// names looked for among all labels, rather than all labels gathered.
LabelSet labelsDefinedElsewhere(const std::vector<ReadFile> &files)
{
    LabelSet wanted, found;
    for (const ReadFile &file : files) {
        if (!file.facts.isScript)
            continue;
        for (const LabelUse &use : file.facts.unresolved) {
            wanted.add(use.name);
            if (use.name.startsWith(u"@@"))
                wanted.add(QStringView(use.name).sliced(1));
        }
    }
    if (wanted.isEmpty())
        return found;
    for (const ReadFile &file : files) {
        if (!file.facts.isScript)
            continue;
        file.facts.forEachLabelKey([&](QStringView key) {
            if (wanted.holdsKey(key))
                found.add(key);
        });
    }
    return found;
}

} // namespace

FolderCheck checkFolder(const QString &folder, const CheckProgress &progress)
{
    FolderCheck result;
    const QStringList paths = textFilesUnder(folder);
    // The iterator gives each path as `folder` + "/" + the path inside it.
    const QString folderAndSlash = folder.endsWith(u'/') ? folder : folder + u'/';
    const QString absoluteFolder = QDir::cleanPath(QDir(folder).absolutePath()) + u'/';
    std::vector<ReadFile> files;
    files.reserve(size_t(paths.size()));
    for (const QString &path : paths) {
        const ScriptFileText file = readScriptFile(path);
        const QString relative = path.startsWith(folderAndSlash) ? path.sliced(folderAndSlash.size())
                                                                 : QDir(folder).relativeFilePath(path);
        if (file.ok) {
            files.push_back({relative, absoluteFolder + relative, readScriptFacts(file.text)});
            ++result.filesRead;
        } else {
            result.unreadable.append({relative, file.error});
        }
        if (progress)
            progress(result.filesRead + int(result.unreadable.size()), int(paths.size()));
    }

    const LabelSet definedElsewhere = labelsDefinedElsewhere(files);
    const auto inTheFolder = [&definedElsewhere](QStringView label) { return definedElsewhere.holds(label); };
    CallTargets targets;
    for (const ReadFile &file : files)
        targets.know(file.absolutePath, &file.facts);
    for (const ReadFile &file : files) {
        if (!file.facts.isScript)
            continue;
        QList<Fault> faults = file.facts.ownFaults;
        for (const LabelUse &use : file.facts.unresolved)
            if (!referenceResolves(use.name, inTheFolder))
                faults.append({use.line, referenceFault(use)});
        const QString folderOfFile = QFileInfo(file.absolutePath).path();
        for (const CallUse &call : file.facts.calls) {
            const QString fault = targets.check(call, folderOfFile);
            if (!fault.isEmpty())
                faults.append({call.line, fault});
        }
        if (!faults.isEmpty()) {
            sortByLine(faults);
            result.files.append({file.relativePath, faults});
        }
    }
    const auto byPath = [](const auto &a, const auto &b) { return a.path < b.path; };
    std::sort(result.files.begin(), result.files.end(), byPath);
    std::sort(result.unreadable.begin(), result.unreadable.end(), byPath);
    return result;
}

} // namespace script
