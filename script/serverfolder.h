#pragma once
// The server folder a script belongs to: the folder (Envir, as servers name it) that holds the
// script folders and the lists that name the scripts. Scripts lie in its script folders at any depth.

#include <QString>
#include <QStringView>

#include <array>
#include <string_view>

namespace script {

// The folders of the server folder that hold scripts, as the tree shows them first.
inline constexpr std::array<std::u16string_view, 5> kScriptFolders{
    u"Market_Def", u"QuestDiary", u"MapQuest_Def", u"Robot_Def", u"Npc_Def",
};

// The list that gives the maps their names ("[0102 肉店] FIGHT").
inline constexpr std::u16string_view kMapInfoList = u"MapInfo.txt";

// Whether the folder named `name` is a script folder (capitals ignored, as the server ignores them).
bool isScriptFolderName(QStringView name);

// The nearest folder, the one of `path` or one above it, that holds a script folder or one of the
// NPC lists; empty when there is none. `path` is a file or a folder.
QString serverFolderOf(const QString &path);

} // namespace script
