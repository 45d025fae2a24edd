#include "script/npclists.h"

#include "platform/asciitext.h"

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
        // The server makes no NPC of a line without its look, the seventh column of Merchant.txt
        // and Npcs.txt.
        switch (kind) {
        case NpcListKind::Merchant: // script map x y name direction look castle ...
            if (c.size() < 7)
                continue;
            read = {cursor.number(), c[4].toString(), c[1].toString(), scriptIn(folder, c[0], c[1])};
            break;
        case NpcListKind::Npcs: // name kind map x y direction look
            if (c.size() < 7)
                continue;
            read = {cursor.number(), c[0].toString(), c[2].toString(), scriptIn(folder, c[0], c[2])};
            break;
        case NpcListKind::MapQuest: {
            // map [flag] value monster item script team; newer servers put a second flag and value
            // "[flag] value" before the monster.
            const qsizetype script = c.size() > 3 && c[3].startsWith(u'[') ? 6 : 5;
            if (c.size() <= script)
                continue;
            read = {cursor.number(), c[script].toString(), c[0].toString(), scriptIn(folder, c[script])};
            break;
        }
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

QStringList mapQuestScripts(QStringView mapInfoText)
{
    QStringList scripts;
    LineCursor cursor(mapInfoText);
    while (cursor.next()) {
        const QStringView line = cursor.line();
        if (!line.startsWith(u'['))
            continue;
        // The flags after the "]", separated by blanks or commas.
        qsizetype at = line.indexOf(u']');
        while (at >= 0 && at < line.size()) {
            const qsizetype flag = line.indexOf(QStringView(u"checkquest("), at, Qt::CaseInsensitive);
            if (flag < 0)
                break;
            const qsizetype start = flag + 11;
            const qsizetype close = line.indexOf(u')', start);
            if (close < 0)
                break;
            const QStringView name = line.sliced(start, close - start).trimmed();
            if (!name.isEmpty())
                scripts.append(scriptIn(kNpcLists[size_t(NpcListKind::MapQuest)].scriptFolder, name));
            at = close;
        }
    }
    return scripts;
}

bool isServersOwnScript(QStringView path)
{
    // The function NPC and its kin (QFunction-0.txt, QMapEvent-0.txt, ...) in Market_Def, the manager
    // in MapQuest_Def, the robots' manager in Robot_Def.
    if (equalsAsciiNoCase(path, u"mapquest_def/qmanage.txt") || equalsAsciiNoCase(path, u"robot_def/robotmanage.txt"))
        return true;
    constexpr std::u16string_view market = u"market_def/q";
    return startsWithAsciiNoCase(path, market) && path.endsWith(u"-0.txt", Qt::CaseInsensitive)
        && !path.sliced(qsizetype(market.size())).contains(u'/');
}

} // namespace script
