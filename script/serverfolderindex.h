#pragma once
// What a server folder holds, read once: every ".txt" file under it (through the system's own
// listing, so that names in GBK bytes are there too), each read in its own encoding, with what it
// holds for the checks (labels, jumps, #call lines), and for each script the NPCs that the lists
// beside the script folders (Merchant.txt, Npcs.txt, MapQuest.txt, Robot.txt) run it for, with their
// maps' names from MapInfo.txt. The checker, label jumps across files, the 服务端目录 window and
// find in the folder all use one index of a folder; a saved file is read again on its own.
//
// Built on a thread of its own; afterwards any thread may read it. What could not be read (a folder
// without permission, a FIFO named x.txt, a program named .txt) is named with the reason; links to
// folders are not followed (they may lead back up) and are counted.

#include "platform/scriptencoding.h"
#include "script/checker.h"
#include "script/npclists.h"
#include "script/scriptfacts.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <mutex>
#include <vector>

namespace script {

class CheckProgress;

// An NPC (or robot, or a map's quest) that a list runs a script for.
struct ScriptNpc {
    NpcListKind list;
    int line;        // in the list, 1-based
    QString name;    // as players see it
    QString region;  // the folder the list names the script in ("比奇城" of "比奇城/屠夫"); may be empty
    QString map;     // the map's number, as the list writes it; empty for a robot
    QString mapName; // from MapInfo.txt; empty when it names no such map
    friend bool operator==(const ScriptNpc &, const ScriptNpc &) = default;
};

struct IndexedFile {
    QString path; // relative to the folder, "/" between folders
    ScriptEncoding encoding = ScriptEncoding::Gbk;
    ScriptFacts facts;
    qint64 zeroByte = -1; // where the text ends at a zero byte, counted from 0; -1 when whole
    int zeroByteLine = 0; // the line it stands on
};

// A file or folder under the folder that could not be read.
struct UnreadEntry {
    QString path; // relative to the folder; empty for the folder itself
    QString reason;
    bool notText = false; // read, but a program, a picture or an archive: it defines no label
    friend bool operator==(const UnreadEntry &, const UnreadEntry &) = default;
};

// What the index holds at one moment: later changes leave a snapshot as it was.
struct FolderSnapshot {
    std::vector<std::shared_ptr<const IndexedFile>> files; // sorted by path
    QList<UnreadEntry> unreadable;                         // sorted by path
    int linksNotFollowed = 0;
    bool complete = true; // false when the building was stopped part way

    // The NPCs that run the script at `path` (relative), by the case-folded path.
    QHash<QString, QList<ScriptNpc>> npcs;
    QList<ScriptNpc> npcsOf(const QString &path) const { return npcs.value(path.toCaseFolded()); }
};

class ServerFolderIndex
{
public:
    // Walks and reads `folder`. `progress`, when given, counts the files and may stop the building
    // (the snapshot then says it is not complete).
    static std::shared_ptr<ServerFolderIndex> build(const QString &folder, CheckProgress *progress = nullptr);

    const QString &folder() const { return m_folder; }                 // as given
    const QString &absoluteFolder() const { return m_absoluteFolder; } // made absolute
    // `relative` joined to folder(), as messages name it.
    QString shownPath(const QString &relative) const;
    QString absolutePath(const QString &relative) const;
    // The path of `absolutePath` below the folder, "/" between folders; empty when it lies elsewhere.
    QString relativePathOf(const QString &absolutePath) const;

    std::shared_ptr<const FolderSnapshot> snapshot() const;

    // Reads the file at `absolutePath` again (after a save), or takes it in when it is new, without
    // walking the folder again. False when the path is not a ".txt" file of the folder.
    bool refresh(const QString &absolutePath);

    // The files that define `label` (capitals A-Z ignored), by path.
    QStringList filesDefining(QStringView label) const;

private:
    explicit ServerFolderIndex(const QString &folder);

    QString m_folder;
    QString m_absoluteFolder;
    mutable std::mutex m_mutex; // guards m_snapshot and the lists
    std::shared_ptr<const FolderSnapshot> m_snapshot;
    // The lists as last read, for the NPCs of a script, by the list's case-folded path.
    QHash<QString, QString> m_listTexts;
};

} // namespace script
