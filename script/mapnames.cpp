#include "script/mapnames.h"

#include "platform/asciitext.h"
#include "script/linereader.h"
#include "script/textlines.h"

namespace script {

MapNames readMapNames(QStringView text)
{
    MapNames names;
    LineCursor cursor(text);
    while (cursor.next()) {
        const QStringView line = cursor.line().trimmed();
        if (!line.startsWith(u'['))
            continue;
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
        const QStringView map = column();
        const QStringView name = column();
        if (!map.isEmpty() && !name.isEmpty())
            names.insert(asciiLowered(map), name.toString());
    }
    return names;
}

QString mapName(const MapNames &names, QStringView map)
{
    return names.value(asciiLowered(map));
}

} // namespace script
