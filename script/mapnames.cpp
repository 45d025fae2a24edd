#include "script/mapnames.h"

#include "platform/asciitext.h"
#include "script/linereader.h"
#include "script/textlines.h"

namespace script {
namespace {

// The map number and name of the definition `line` ("[0102 肉店] FIGHT"), the "[" first.
std::pair<QStringView, QStringView> definition(QStringView line)
{
    const qsizetype close = line.indexOf(u']');
    const QStringView inside = line.sliced(1, (close < 0 ? line.size() : close) - 1);
    qsizetype i = 0;
    const auto column = [&] {
        while (i < inside.size() && isBlank(inside[i]))
            ++i;
        const qsizetype start = i;
        while (i < inside.size() && !isBlank(inside[i]))
            ++i;
        return inside.sliced(start, i - start);
    };
    QStringView map = column();
    const QStringView name = column();
    // "0150|3": the map and how it is copied.
    for (qsizetype end = 0; end < map.size(); ++end) {
        if (map[end] == u'|' || map[end] == u'/' || map[end] == u'\\') {
            map = map.first(end);
            break;
        }
    }
    return {map, name};
}

} // namespace

bool MapDefinitions::defines(QStringView map) const
{
    return names.contains(asciiLowered(map));
}

bool MapDefinitions::commentedOutOnly(QStringView map) const
{
    const QString key = asciiLowered(map);
    return !names.contains(key) && commentedOut.contains(key);
}

void readMapDefinitions(QStringView text, MapDefinitions &maps)
{
    LineCursor cursor(text);
    while (cursor.next()) {
        QStringView line = cursor.line().trimmed();
        const bool commented = line.startsWith(u';');
        if (commented)
            line = line.sliced(1).trimmed();
        if (!line.startsWith(u'['))
            continue;
        const auto [map, name] = definition(line);
        if (map.isEmpty())
            continue;
        if (commented)
            maps.commentedOut.insert(asciiLowered(map));
        else
            maps.names.insert(asciiLowered(map), name.toString());
    }
}

MapNames readMapNames(QStringView text)
{
    MapDefinitions maps;
    readMapDefinitions(text, maps);
    return maps.names;
}

QString mapName(const MapNames &names, QStringView map)
{
    return names.value(asciiLowered(map));
}

} // namespace script
