#pragma once
// The maps' names as MapInfo.txt gives them: "[0102 肉店] FIGHT" names map 0102 肉店. Lines that do
// not start with "[" (the links between maps) and lines that start with ";" name no map.

#include <QHash>
#include <QString>
#include <QStringView>

namespace script {

// Map number (A-Z made small, as the server compares them) -> its name.
using MapNames = QHash<QString, QString>;

MapNames readMapNames(QStringView text);

// The name of `map` in `names`; empty when it has none.
QString mapName(const MapNames &names, QStringView map);

} // namespace script
