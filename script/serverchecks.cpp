#include "script/serverchecks.h"

#include "platform/asciitext.h"
#include "platform/filenames.h"
#include "platform/folderlisting.h"
#include "script/calltargets.h"
#include "script/checkprogress.h"
#include "script/checkunits.h"
#include "script/joinedscript.h"
#include "script/listchecks.h"
#include "script/npclists.h"
#include "script/scriptfile.h"

#include <QHash>
#include <QMap>
#include <QSet>

#include <algorithm>
#include <array>

namespace script {
namespace {

QString folderOf(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? QString() : path.first(slash);
}

QString nameOf(const QString &path)
{
    return path.sliced(path.lastIndexOf(u'/') + 1);
}

QString joined(const QString &folder, const QString &name)
{
    if (folder.isEmpty())
        return name;
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

bool sameName(QStringView name, std::u16string_view table)
{
    return sameIgnoringAsciiCase(name, QStringView(table.data(), qsizetype(table.size())));
}

void sortByLine(QList<Fault> &faults)
{
    std::stable_sort(faults.begin(), faults.end(), [](const Fault &a, const Fault &b) { return a.line < b.line; });
}

// The folders of a server folder that hold NPC scripts: each file in them is the script of an NPC
// of its own (a merchant, a map's quest, the function NPC, a robot's manager), while QuestDiary
// holds the blocks that #call takes into them.
constexpr std::array<std::u16string_view, 4> kNpcScriptFolders{u"market_def", u"npc_def", u"mapquest_def",
                                                                u"robot_def"};
constexpr std::u16string_view kQuestDiary = u"questdiary";

bool isNpcScriptFolder(QStringView name)
{
    return std::any_of(kNpcScriptFolders.begin(), kNpcScriptFolders.end(),
                       [name](std::u16string_view folder) { return equalsAsciiNoCase(name, folder); });
}

// Whether the file at `path` is an NPC's script: the nearest of its folders that is a script folder
// holds NPC scripts.
bool isNpcScript(const QString &path)
{
    // Its folders from the nearest up.
    qsizetype end = path.lastIndexOf(u'/');
    while (end > 0) {
        const qsizetype start = path.lastIndexOf(u'/', end - 1) + 1;
        const QStringView folder = QStringView(path).sliced(start, end - start);
        if (equalsAsciiNoCase(folder, kQuestDiary))
            return false;
        if (isNpcScriptFolder(folder))
            return true;
        end = start - 1;
    }
    return false;
}

// "仓库 - 副本.txt", "仓库 - Copy (2).txt", "Copy of 仓库.txt", "old_仓库.txt", "仓库_old.txt"; not
// "map_copyitem.txt". Written out rather than as a regular expression: the check runs on a thread,
// and a thread that ran a regular expression crashes as it ends in the Windows build (the JIT stack
// that Qt keeps for each thread is freed after the thread's storage is gone).
bool looksLikeOldCopy(const QString &fileName)
{
    if (fileName.contains(u"副本"))
        return true;
    const QString name = fileName.toLower();
    const auto separates = [](QChar c) { return c.isSpace() || c == u'-' || c == u'_'; };
    for (qsizetype at = name.indexOf(u"copy"); at >= 0; at = name.indexOf(u"copy", at + 1)) {
        const bool wordStarts = at == 0 || separates(name[at - 1]) || name[at - 1] == u'(' || name[at - 1] == u'（';
        const qsizetype after = at + 4;
        const bool wordEnds = after == name.size() || name[after] < u'a' || name[after] > u'z';
        if (wordStarts && wordEnds)
            return true;
    }
    if (name.size() > 3 && name.startsWith(u"old") && separates(name[3]))
        return true;
    const qsizetype oldEnd = name.size() - qsizetype(sizeof "old.txt" - 1);
    return oldEnd > 0 && name.endsWith(u"old.txt") && separates(name[oldEnd - 1]);
}

// A jump or link not found where it was looked up, waiting for the folder's labels to say whether
// another script defines it.
struct Pending {
    size_t file;
    int line;
    QString name;
    QString arguments;
    const JumpCommand *jump;
    bool joined;      // looked up in an NPC's joined script; false: anywhere in the folder
    bool withAtThere; // joined: "@" + name is there
};

// Of the labels some pending reference wants, the first file (by path) that defines each, or
// failing that one whose #call takes it in: a few names looked for among all labels.
class LabelsElsewhere
{
public:
    void want(QStringView label) { m_wanted.add(label); }

    void find(const std::vector<ReadScript> &files, const std::vector<size_t> &byPath)
    {
        if (m_wanted.isEmpty())
            return;
        for (const size_t i : byPath) {
            const ScriptFacts &facts = *files[i].facts;
            if (!facts.isScript)
                continue;
            facts.forEachLabelKey([&](QStringView key, bool defined) {
                if (!m_wanted.holdsKey(key))
                    return;
                const auto known = m_found.constFind(key.toString());
                if (known == m_found.cend() || (defined && !known->defined))
                    m_found.insert(key.toString(), {files[i].path, defined});
            });
        }
    }

    // A file that defines or #calls `label`; empty when none does.
    QString fileHolding(QStringView label) const { return m_found.value(asciiLowered(label)).path; }
    bool holds(QStringView label) const { return m_found.contains(asciiLowered(label)); }

private:
    struct Found {
        QString path;
        bool defined = false;
    };
    LabelSet m_wanted;
    QHash<QString, Found> m_found;
};

// What the check finds, file by file, as it goes.
class FolderChecker
{
public:
    FolderChecker(const ReadFolder &folder, CheckProgress *progress)
        : m_folder(folder), m_progress(progress), m_faults(folder.files.size()), m_calls(folder.files.size())
    {
        for (const UnreadableFile &unread : folder.unreadable)
            m_targets.knowUnreadable(absoluteFilePath(unread.path));
        for (size_t i = 0; i < folder.files.size(); ++i) {
            const ReadScript &file = folder.files[i];
            m_targets.know(file.absolutePath, file.facts, file.zeroByte);
            m_byAbsolutePath.insert(file.absolutePath, i);
            m_byPath.push_back(i);
        }
        std::sort(m_byPath.begin(), m_byPath.end(),
                  [&](size_t a, size_t b) { return folder.files[a].path < folder.files[b].path; });
    }

    bool stopped() const { return m_progress && m_progress->stopped(); }

    void checkScripts()
    {
        for (size_t i = 0; i < m_folder.files.size() && !stopped(); ++i) {
            const ReadScript &file = m_folder.files[i];
            forEachUnit<LookAtFile>([&](CheckKind kind, const LookAtFile &unit) {
                QList<Finding> found;
                unit.find(file.zeroByte, file.zeroByteLine, found);
                for (const Finding &finding : found)
                    m_faults[i].append(faultOf(kind, finding.line, finding.words));
                return false;
            });
            if (!file.facts->isScript)
                continue;
            m_faults[i] += file.facts->ownFaults;
            const QString folder = folderOf(file.absolutePath);
            for (const CallUse &call : file.facts->calls) {
                const CallTargets::Verdict verdict = m_targets.check(call, folder, m_progress);
                if (verdict.fault)
                    m_faults[i].append(*verdict.fault);
                if (!verdict.unreadable.path.isEmpty())
                    m_unreadable.append({verdict.unreadable.path, verdict.unreadable.reason});
                if (!verdict.target.isEmpty())
                    m_calls[i].append(verdict.target);
            }
        }
    }

    // Each jump and link looked up where the server would look it up.
    void checkReferences()
    {
        const std::vector<ReadScript> &files = m_folder.files;
        std::vector<bool> joinedHere(files.size(), false); // an NPC script whose #call lines could be followed
        // For the files blocks are taken from: each reference's state, as bits.
        enum : quint8 { Seen = 1, Resolved = 2, WithAtThere = 4 };
        std::vector<std::vector<quint8>> inBlocks(files.size());
        m_called.assign(files.size(), false);
        for (size_t i = 0; i < files.size() && !stopped(); ++i) {
            const ReadScript &file = files[i];
            // A script cut short by a zero byte may define the label after it.
            if (!file.facts->isScript || file.zeroByte >= 0 || !isNpcScript(file.absolutePath))
                continue;
            const JoinedScript script(*file.facts, folderOf(file.absolutePath), m_targets, m_progress);
            if (!script.known())
                continue;
            joinedHere[i] = true;
            const auto there = [&script](QStringView label) { return script.holds(label); };
            // What the script resolves itself, the joined script resolves too: only the rest is looked up.
            for (const LabelUse &unresolved : file.facts->unresolved) {
                const ScriptFacts::Reference use{unresolved.name, unresolved.arguments, unresolved.line, unresolved.jump};
                if (!referenceResolves(use.name, there))
                    addPending(i, use, true, use.jump && !use.name.startsWith(u'@') && there(u'@' + use.name.toString()));
            }
            for (const JoinedScript::Part &part : script.blocks()) {
                const auto at = m_byAbsolutePath.constFind(part.path);
                if (at == m_byAbsolutePath.cend())
                    continue; // a file outside the folder checked: its faults are not listed
                const size_t j = *at;
                m_called[j] = true;
                std::vector<quint8> &states = inBlocks[j];
                states.resize(size_t(part.facts->referenceCount()), 0);
                const auto [first, end] = part.facts->referencesWithin(part.lines);
                for (int k = first; k < end; ++k) {
                    quint8 &state = states[size_t(k)];
                    if (state & Resolved)
                        continue;
                    const ScriptFacts::Reference use = part.facts->reference(k);
                    state |= Seen;
                    if (referenceResolves(use.name, there))
                        state |= Resolved;
                    else if (use.jump && !use.name.startsWith(u'@') && there(u'@' + use.name.toString()))
                        state |= WithAtThere;
                }
            }
        }
        // The rest: blocks no NPC script resolves, and what no NPC script takes in, which is looked up
        // anywhere in the folder.
        for (size_t i = 0; i < files.size() && !stopped(); ++i) {
            const ScriptFacts &facts = *files[i].facts;
            if (joinedHere[i] || !facts.isScript)
                continue;
            const std::vector<quint8> &states = inBlocks[i];
            if (states.empty()) { // no NPC script takes a block of it in
                for (const LabelUse &unresolved : facts.unresolved)
                    addPending(i, {unresolved.name, unresolved.arguments, unresolved.line, unresolved.jump}, false, false);
                continue;
            }
            const auto here = [&facts](QStringView label) { return facts.holds(label); };
            for (int k = 0; k < facts.referenceCount(); ++k) {
                const ScriptFacts::Reference use = facts.reference(k);
                const quint8 state = size_t(k) < states.size() ? states[size_t(k)] : 0;
                if (state & Seen) {
                    if (!(state & Resolved))
                        addPending(i, use, true, state & WithAtThere);
                } else if (!referenceResolves(use.name, here)) {
                    addPending(i, use, false, false);
                }
            }
        }
        m_elsewhere.find(files, m_byPath);
        for (const Pending &pending : m_pending)
            reportPending(pending);
    }

    // A block left open counts in a file #call takes blocks from.
    void checkCalledFiles()
    {
        for (size_t i = 0; i < m_folder.files.size(); ++i) {
            const ReadScript &file = m_folder.files[i];
            if (file.facts->isScript && !file.facts->calledFileFaults.isEmpty()
                && (m_called[i] || m_targets.isCalledFile(folderOf(file.absolutePath))))
                m_faults[i] += file.facts->calledFileFaults;
        }
    }

    void checkServerFolders();

    FolderCheck result()
    {
        FolderCheck check;
        check.filesRead = int(m_folder.files.size());
        check.referencesLeftOut = m_referencesLeftOut;
        check.unreadable = m_folder.unreadable + m_unreadable;
        for (const size_t i : m_byPath) {
            if (m_faults[i].isEmpty())
                continue;
            sortByLine(m_faults[i]);
            check.files.append({m_folder.files[i].path, m_faults[i], neverLoaded(i)});
        }
        for (auto list = m_listFaults.begin(); list != m_listFaults.end(); ++list) {
            sortByLine(*list);
            check.files.append({list.key(), *list, NeverLoaded::No});
        }
        const auto byPath = [](const auto &a, const auto &b) { return a.path < b.path; };
        // Those the server loads first.
        std::stable_sort(check.files.begin(), check.files.end(), [&](const FileFaults &a, const FileFaults &b) {
            if ((a.neverLoaded == NeverLoaded::No) != (b.neverLoaded == NeverLoaded::No))
                return a.neverLoaded == NeverLoaded::No;
            return byPath(a, b);
        });
        std::sort(check.unreadable.begin(), check.unreadable.end(), byPath);
        return check;
    }

private:
    void addPending(size_t file, const ScriptFacts::Reference &use, bool joined, bool withAtThere)
    {
        m_pending.push_back({file, use.line, use.name.toString(), use.arguments.toString(), use.jump, joined,
                             withAtThere});
        m_elsewhere.want(use.name);
        if (use.name.startsWith(u"@@"))
            m_elsewhere.want(use.name.sliced(1));
        if (use.jump && !use.name.startsWith(u'@'))
            m_elsewhere.want(u'@' + use.name.toString());
    }

    void reportPending(const Pending &pending)
    {
        QString elsewhere = m_elsewhere.fileHolding(pending.name);
        if (elsewhere.isEmpty() && pending.name.startsWith(u"@@"))
            elsewhere = m_elsewhere.fileHolding(QStringView(pending.name).sliced(1));
        if (!pending.joined && !elsewhere.isEmpty())
            return; // anywhere in the folder: found
        // The label may stand in what could not be read.
        if (elsewhere.isEmpty() && !m_folder.everythingRead) {
            ++m_referencesLeftOut;
            return;
        }
        const QString withAt = u'@' + pending.name;
        const std::function<bool(QStringView)> there = [&](QStringView label) {
            if (label != withAt)
                return false;
            return pending.joined ? pending.withAtThere : m_elsewhere.holds(label);
        };
        const QString written = pending.name + pending.arguments;
        const ReferenceSight sight{pending.name, written, pending.jump, there, pending.joined ? elsewhere : QString()};
        m_faults[pending.file].append(referenceFault(sight, pending.line));
    }

    NeverLoaded neverLoaded(size_t file) const { return m_neverLoaded.value(file, NeverLoaded::No); }

    const ReadFolder &m_folder;
    CheckProgress *m_progress;
    CallTargets m_targets;
    std::vector<QList<Fault>> m_faults;      // by file
    std::vector<QStringList> m_calls;        // by file: the files its #call lines name, absolute
    std::vector<bool> m_called;              // by file: a block of it is taken into an NPC script
    QHash<QString, size_t> m_byAbsolutePath; // the files
    std::vector<size_t> m_byPath;            // the files in the order of their paths
    QList<UnreadableFile> m_unreadable;      // found on the way
    std::vector<Pending> m_pending;
    LabelsElsewhere m_elsewhere;
    int m_referencesLeftOut = 0;
    QMap<QString, QList<Fault>> m_listFaults; // faults in lists the folder's scripts are not among
    QHash<size_t, NeverLoaded> m_neverLoaded;
};

// A server folder as the folder checked holds it: the folder the lists lie in.
struct ServerFolder {
    QString path;     // relative to the folder checked; empty for the folder itself
    QString absolute;
    std::array<qsizetype, kNpcLists.size()> npcLists{-1, -1, -1, -1}; // the files, by NpcListKind
    qsizetype mapInfo = -1;
    qsizetype monGen = -1;
};

void FolderChecker::checkServerFolders()
{
    const std::vector<ReadScript> &files = m_folder.files;
    // The files there are, read or not, by their paths in small letters; and the files of one NPC on
    // several maps, by folder and name up to the last "-".
    QSet<QString> present;
    QHash<QString, QStringList> npcOnMaps;
    const QString checkedPrefix = joined(m_folder.folder, {});
    const auto notePresent = [&](const QString &path) {
        const QString key = asciiLowered(path);
        present.insert(key);
        const QString name = nameOf(key);
        const qsizetype dash = name.lastIndexOf(u'-');
        if (dash > 0)
            npcOnMaps[joined(folderOf(key), name.first(dash))].append(path);
    };
    QHash<QString, size_t> readByPath; // the files read, by their paths in small letters
    for (const size_t i : m_byPath) {
        notePresent(files[i].path);
        readByPath.insert(asciiLowered(files[i].path), i);
    }
    for (const UnreadableFile &unread : m_folder.unreadable)
        if (unread.path.startsWith(checkedPrefix))
            notePresent(unread.path.sliced(checkedPrefix.size()));

    QHash<QString, ServerFolder> servers;
    for (const size_t i : m_byPath) {
        const QString name = asciiLowered(nameOf(files[i].path));
        const auto serverOf = [&]() -> ServerFolder & {
            const QString folder = folderOf(files[i].path);
            ServerFolder &server = servers[folder];
            server.path = folder;
            server.absolute = folderOf(files[i].absolutePath);
            return server;
        };
        for (const NpcList &list : kNpcLists)
            if (sameName(name, list.fileName))
                serverOf().npcLists[size_t(list.kind)] = qsizetype(i);
        if (name == u"mapinfo.txt")
            serverOf().mapInfo = qsizetype(i);
        else if (name == u"mongen.txt")
            serverOf().monGen = qsizetype(i);
    }

    CallResolver &resolver = m_targets.resolver();
    // Whether `server` has the folder `name` (any capitals), links to folders included.
    const auto hasFolder = [](const ServerFolder &server, std::u16string_view name) {
        const FolderListing listing = listFolder(server.absolute);
        return std::any_of(listing.entries.begin(), listing.entries.end(), [name](const FolderEntry &entry) {
            return entry.kind == EntryKind::Folder && sameName(entry.name, name);
        });
    };
    // The text of a list as the folder check names it, read again; nothing when it cannot be read.
    const auto readList = [&](const QString &absolutePath) -> std::optional<ListText> {
        const ScriptFileText read = readScriptFile(absolutePath);
        if (!read.ok || read.zeroByte >= 0)
            return std::nullopt;
        const QString base = joined(m_folder.absoluteFolder, {});
        const QString path = absolutePath.startsWith(base) ? absolutePath.sliced(base.size()) : absolutePath;
        return ListText{path, read.text};
    };
    // A list and the files its `directive` lines take in from `subfolder`; empty when one of them
    // could not be read.
    const auto readWithTakenIn = [&](const ServerFolder &server, qsizetype list, std::u16string_view directive,
                                     const QString &subfolder) -> QList<ListText> {
        if (list < 0)
            return {};
        const std::optional<ListText> main = readList(files[size_t(list)].absolutePath);
        if (!main)
            return {};
        QList<ListText> texts{*main};
        for (const QString &name : takenInFiles(main->text, directive)) {
            const CallFile file = resolver.resolveInServer(server.absolute, subfolder + u'/' + name);
            if (file.outcome == CallFile::Outcome::Missing)
                continue; // the server skips it too
            const std::optional<ListText> taken =
                file.outcome == CallFile::Outcome::Found ? readList(file.path) : std::nullopt;
            if (!taken)
                return {};
            texts.append(*taken);
        }
        return texts;
    };

    for (const ServerFolder &server : std::as_const(servers)) {
        if (stopped())
            return;
        ServerLists lists;
        for (const NpcList &list : kNpcLists) {
            const qsizetype at = server.npcLists[size_t(list.kind)];
            // A list beside no folder of its scripts is a copy or a leftover: the server folder is elsewhere.
            if (at < 0 || !hasFolder(server, list.scriptFolder))
                continue;
            if (const std::optional<ListText> text = readList(files[size_t(at)].absolutePath)) {
                lists.npcLists.append(*text);
                lists.npcListLines.append(readNpcList(list.kind, text->text));
            }
        }
        lists.mapInfo = readWithTakenIn(server, server.mapInfo, u"loadmapinfo", QStringLiteral("MapInfo"));
        lists.monGen = readWithTakenIn(server, server.monGen, u"loadgen", QStringLiteral("MonGen"));
        lists.exists = [&](QStringView path) {
            QString inServer = joined(server.path, path.toString());
            inServer.replace(u'\\', u'/');
            return present.contains(asciiLowered(inServer))
                || resolver.resolveInServer(server.absolute, path).outcome != CallFile::Outcome::Missing;
        };
        lists.sameNpcOnOtherMaps = [&](QStringView path) {
            QString inServer = asciiLowered(joined(server.path, path.toString()));
            inServer.replace(u'\\', u'/');
            const QString name = nameOf(inServer);
            const qsizetype dash = name.lastIndexOf(u'-');
            if (dash <= 0)
                return QStringList();
            QStringList others;
            const QString prefix = server.path.isEmpty() ? QString() : server.path + u'/';
            for (const QString &other : npcOnMaps.value(joined(folderOf(inServer), name.first(dash))))
                others.append(other.startsWith(prefix) ? other.sliced(prefix.size()) : other);
            return others;
        };
        forEachUnit<LookAtLists>([&](CheckKind kind, const LookAtLists &unit) {
            QList<ListFinding> found;
            unit.find(lists, found);
            for (const ListFinding &finding : found) {
                const Fault fault = faultOf(kind, finding.line, finding.words);
                const QString absolute = joined(m_folder.absoluteFolder, finding.path);
                const auto file = m_byAbsolutePath.constFind(absolute);
                if (file != m_byAbsolutePath.cend())
                    m_faults[*file].append(fault);
                else
                    m_listFaults[finding.path].append(fault);
            }
            return false;
        });

        // The scripts the server loads: those the NPC lists and the maps name, its own, and what
        // their #call lines take from, in turn. Only while everything could be read: a #call line may
        // stand in what could not.
        if (lists.npcLists.isEmpty() || !m_folder.everythingRead)
            continue;
        QStringList loading;
        const auto load = [&](QStringView path) {
            // Most scripts the lists name are files of the folder checked, found by their paths.
            QString inServer = asciiLowered(joined(server.path, path.toString()));
            inServer.replace(u'\\', u'/');
            if (const auto read = readByPath.constFind(inServer); read != readByPath.cend()) {
                loading.append(files[*read].absolutePath);
                return;
            }
            const CallFile file = resolver.resolveInServer(server.absolute, path);
            if (file.outcome == CallFile::Outcome::Found)
                loading.append(file.path);
        };
        for (qsizetype l = 0; l < lists.npcLists.size(); ++l)
            for (const NpcListLine &line : lists.npcListLines[l])
                load(line.scriptPath);
        for (const ListText &mapInfo : std::as_const(lists.mapInfo))
            for (const QString &quest : mapQuestScripts(mapInfo.text))
                load(quest);
        const QString serverPrefix = server.path.isEmpty() ? QString() : server.path + u'/';
        for (const size_t i : m_byPath) {
            const QString &path = files[i].path;
            if (path.startsWith(serverPrefix) && isServersOwnScript(QStringView(path).sliced(serverPrefix.size())))
                loading.append(files[i].absolutePath);
        }
        QSet<QString> loaded;
        while (!loading.isEmpty()) {
            const QString path = loading.takeLast();
            if (loaded.contains(path))
                continue;
            loaded.insert(path);
            const auto file = m_byAbsolutePath.constFind(path);
            if (file != m_byAbsolutePath.cend())
                loading += m_calls[*file];
        }
        for (const size_t i : m_byPath) {
            const QString &path = files[i].path;
            if (!path.startsWith(serverPrefix) || loaded.contains(files[i].absolutePath))
                continue;
            const QString inServer = path.sliced(serverPrefix.size());
            if (!inServer.contains(u'/'))
                continue; // a list, not a script
            const QString top = inServer.section(u'/', 0, 0);
            if (isNpcScriptFolder(top) || equalsAsciiNoCase(top, kQuestDiary))
                m_neverLoaded.insert(i, looksLikeOldCopy(nameOf(path)) ? NeverLoaded::OldCopy : NeverLoaded::NotNamed);
        }
    }

    // Old copies where no list says what the server loads: those nothing calls.
    if (!m_folder.everythingRead)
        return;
    QSet<QString> called;
    for (const QStringList &targets : m_calls)
        for (const QString &target : targets)
            called.insert(target);
    for (size_t i = 0; i < files.size(); ++i) {
        const QString &path = files[i].absolutePath;
        if (!m_neverLoaded.contains(i) && !called.contains(path) && looksLikeOldCopy(nameOf(path))
            && (isNpcScript(path) || path.contains(u"/questdiary/", Qt::CaseInsensitive)))
            m_neverLoaded.insert(i, NeverLoaded::OldCopy);
    }
}

} // namespace

FolderCheck checkReadFolder(const ReadFolder &folder, CheckProgress *progress)
{
    FolderChecker checker(folder, progress);
    checker.checkScripts();
    checker.checkReferences();
    checker.checkCalledFiles();
    checker.checkServerFolders();
    return checker.result();
}

} // namespace script
