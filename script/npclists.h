#pragma once
// The lists beside the scripts that tell the server which script each NPC runs. Each line names an
// NPC (or a robot, or a map's quest) and, through its columns, the script file the server loads for
// it: Merchant.txt's "比奇城/屠夫 0102 … 屠夫 …" runs Market_Def/比奇城/屠夫-0102.txt. Columns are
// separated by blanks or tabs; a line that starts with ";" is left out, as the server leaves it out.

#include <QList>
#include <QString>
#include <QStringView>

#include <array>
#include <string_view>

namespace script {

enum class NpcListKind : quint8 { Merchant, Npcs, MapQuest, Robot };

struct NpcList {
    NpcListKind kind;
    std::u16string_view fileName;     // in the Envir folder (the server ignores capitals)
    std::u16string_view scriptFolder; // where the scripts it names lie, in the Envir folder
};

// In the order of NpcListKind.
inline constexpr std::array kNpcLists = std::to_array<NpcList>({
    {NpcListKind::Merchant, u"Merchant.txt", u"Market_Def"},
    {NpcListKind::Npcs, u"Npcs.txt", u"Npc_Def"},
    {NpcListKind::MapQuest, u"MapQuest.txt", u"MapQuest_Def"},
    {NpcListKind::Robot, u"Robot.txt", u"Robot_def"},
});
static_assert([] {
    for (size_t i = 0; i < kNpcLists.size(); ++i)
        if (size_t(kNpcLists[i].kind) != i)
            return false;
    return true;
}());

struct NpcListLine {
    int line;           // 1-based, in the list file
    QString name;       // as players see it; for a robot or a map's quest, the name the list gives it
    QString map;        // the map's number or name ("0102", "new0150"); empty for a robot
    QString scriptPath; // the script the server loads, in the Envir folder: "/" between folders,
                        // names as the list writes them, ".txt" added
};

// The lines of one list that name a script; lines with too few columns are left out.
QList<NpcListLine> readNpcList(NpcListKind kind, QStringView text);

// The scripts the maps of MapInfo.txt run as their quests, "[D401 骷髅洞] CHECKQUEST(Q401)": in the
// Envir folder, as readNpcList gives them ("MapQuest_Def/Q401.txt").
QStringList mapQuestScripts(QStringView mapInfoText);

// The scripts the server loads of its own, whatever the lists say: in the Envir folder, small letters.
bool isServersOwnScript(QStringView path);

} // namespace script
