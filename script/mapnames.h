#pragma once
// The maps MapInfo.txt defines, with their names: "[0102 肉店] FIGHT" defines map 0102, named 肉店;
// "[0150|3 沙巴克]" defines 0150. Lines that do not start with "[" (the links between maps) define
// none, and neither do definitions commented out (";[0122 皇宫]"), which are kept apart: a check
// names them as the likely cause of a missing map.

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringView>

namespace script {

// Map number (A-Z made small, as the server compares them) -> its name, empty when the line gives none.
using MapNames = QHash<QString, QString>;

struct MapDefinitions {
    MapNames names;
    QSet<QString> commentedOut; // map numbers in small letters, of definitions only a comment holds

    bool defines(QStringView map) const;
    bool commentedOutOnly(QStringView map) const;
};

// Adds the maps of one MapInfo text (MapInfo.txt, or a file it takes in) to `maps`.
void readMapDefinitions(QStringView text, MapDefinitions &maps);

MapNames readMapNames(QStringView text);

// The name of `map` in `names`; empty when it has none.
QString mapName(const MapNames &names, QStringView map);

} // namespace script
