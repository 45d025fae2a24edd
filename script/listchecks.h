#pragma once
// The checks that look at the lists beside the scripts in a server folder: the NPC lists
// (Merchant.txt, Npcs.txt, MapQuest.txt, Robot.txt), which name the scripts the server loads,
// MapInfo.txt, which defines the maps and links them, and MonGen.txt, which puts monsters on them.

#include "script/checkkind.h"
#include "script/npclists.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <functional>
#include <optional>
#include <string_view>

namespace script {

struct ListText {
    QString path; // as the check names it
    QString text;
};

struct ServerLists {
    // Each NPC list the server folder has, in the order of kNpcLists, and the lines of each that name a
    // script (readNpcList), read once.
    QList<ListText> npcLists;
    QList<QList<NpcListLine>> npcListLines;
    // MapInfo.txt and the files its "loadmapinfo" lines take in; empty when the folder has none, or
    // when one of them could not be read (then no map is known for certain).
    QList<ListText> mapInfo;
    // MonGen.txt and the files its "loadgen" lines take in.
    QList<ListText> monGen;
    // Whether the file `path` (below the server folder, "/" between folders, any capitals) exists.
    std::function<bool(QStringView path)> exists;
    // The files beside `path` whose names start as its name does up to its last "-": the same NPC
    // on other maps ("屠夫-0103.txt" beside "屠夫-0102.txt"), below the server folder.
    std::function<QStringList(QStringView path)> sameNpcOnOtherMaps;
};

// Each looks at the lists and adds what it finds, in the order of the lists' lines.

// A line of an NPC list whose script file does not exist.
void npcScriptMissing(const ServerLists &lists, QList<ListFinding> &found);
// A MapInfo.txt link from or to a map no MapInfo line defines.
void mapLinkToNowhere(const ServerLists &lists, QList<ListFinding> &found);
// A MonGen.txt line on a map no MapInfo line defines.
void monsterMapUndefined(const ServerLists &lists, QList<ListFinding> &found);

// The files that the lines "directive file" of a list take in (MapInfo.txt's "loadmapinfo",
// MonGen.txt's "loadgen"), as written.
QStringList takenInFiles(QStringView text, std::u16string_view directive);

} // namespace script
