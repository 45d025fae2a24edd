#include "script/npclists.h"

#include "script/linereader.h"
#include "script/textlines.h"

namespace script {
namespace {

QList<QStringView> columnsOf(QStringView line)
{
    QList<QStringView> columns;
    qsizetype i = 0;
    while (i < line.size()) {
        while (i < line.size() && isBlank(line[i]))
            ++i;
        const qsizetype start = i;
        while (i < line.size() && !isBlank(line[i]))
            ++i;
        if (i > start)
            columns.append(line.sliced(start, i - start));
    }
    return columns;
}

// The script `name` (with "-map" where the list adds it) in `folder`.
QString scriptIn(std::u16string_view folder, QStringView name, QStringView map = {})
{
    QString path = QString::fromUtf16(folder.data(), qsizetype(folder.size())) + u'/' + name.toString();
    if (!map.isEmpty())
        path += u'-' + map.toString();
    path += u".txt";
    path.replace(u'\\', u'/');
    return path;
}

} // namespace

QList<NpcListLine> readNpcList(NpcListKind kind, QStringView text)
{
    const std::u16string_view folder = kNpcLists[size_t(kind)].scriptFolder;
    QList<NpcListLine> lines;
    LineCursor cursor(text);
    while (cursor.next()) {
        const QStringView line = cursor.line().trimmed();
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        const QList<QStringView> c = columnsOf(line);
        NpcListLine read{cursor.number(), {}, {}, {}};
        switch (kind) {
        case NpcListKind::Merchant: // script map x y name direction look castle ...
            if (c.size() < 5)
                continue;
            read = {cursor.number(), c[4].toString(), c[1].toString(), scriptIn(folder, c[0], c[1])};
            break;
        case NpcListKind::Npcs: // name kind map x y ...
            if (c.size() < 3)
                continue;
            read = {cursor.number(), c[0].toString(), c[2].toString(), scriptIn(folder, c[0], c[2])};
            break;
        case NpcListKind::MapQuest: // map [flag] value monster item script team
            if (c.size() < 6)
                continue;
            read = {cursor.number(), c[5].toString(), c[0].toString(), scriptIn(folder, c[5])};
            break;
        case NpcListKind::Robot: // name script
            if (c.size() < 2)
                continue;
            read = {cursor.number(), c[0].toString(), {}, scriptIn(folder, c[1])};
            break;
        }
        lines.append(std::move(read));
    }
    return lines;
}

} // namespace script
