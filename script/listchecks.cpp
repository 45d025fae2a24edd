#include "script/listchecks.h"

#include "platform/asciitext.h"
#include "script/faultmessages.h"
#include "script/linereader.h"
#include "script/mapnames.h"
#include "script/npclists.h"
#include "script/textlines.h"


namespace script {
namespace {

QString text(const char16_t *table)
{
    return QString::fromUtf16(table);
}

// The next token of `line` from `at`, separated by any of `separators`, which it skips first.
QStringView nextToken(QStringView line, qsizetype &at, std::u16string_view separators)
{
    const auto isSeparator = [&](QChar c) { return separators.find(c.unicode()) != std::u16string_view::npos; };
    while (at < line.size() && isSeparator(line[at]))
        ++at;
    const qsizetype start = at;
    while (at < line.size() && !isSeparator(line[at]))
        ++at;
    return line.sliced(start, at - start);
}

bool isNumber(QStringView token)
{
    return !token.isEmpty() && std::all_of(token.begin(), token.end(), [](QChar c) { return c.isDigit(); });
}

// A map built per copy at run time ("$name") is not defined by a line of its own.
bool isCopiedMap(QStringView map)
{
    return map.startsWith(u'$');
}

// The maps of MapInfo.txt and the files it takes in; `known` is false when there is no MapInfo.txt
// to go by.
struct Maps {
    MapDefinitions definitions;
    bool known = false;

    bool defines(QStringView map) const { return definitions.defines(map); }
    QString hint(QStringView map) const
    {
        return definitions.commentedOutOnly(map) ? text(messages::kMapCommentedOut) : QString();
    }
};

Maps mapDefinitions(const QList<ListText> &mapInfo)
{
    Maps maps;
    maps.known = !mapInfo.isEmpty();
    for (const ListText &file : mapInfo)
        readMapDefinitions(file.text, maps.definitions);
    return maps;
}

bool isDirective(QStringView line, std::u16string_view directive)
{
    return startsWithAsciiNoCase(line.trimmed(), directive);
}

} // namespace

QStringList takenInFiles(QStringView listText, std::u16string_view directive)
{
    QStringList files;
    LineCursor lines(listText);
    while (lines.next()) {
        const QStringView line = lines.line();
        if (line.startsWith(u'[') || line.startsWith(u';') || !isDirective(line, directive))
            continue;
        qsizetype at = 0;
        nextToken(line, at, u" \t");
        const QStringView file = nextToken(line, at, u" \t");
        if (!file.isEmpty())
            files.append(file.toString());
    }
    return files;
}

void npcScriptMissing(const ServerLists &lists, QList<ListFinding> &found)
{
    for (qsizetype i = 0; i < lists.npcLists.size(); ++i) {
        const ListText &list = lists.npcLists[i];
        for (const NpcListLine &line : lists.npcListLines[i]) {
            if (lists.exists(line.scriptPath))
                continue;
            QString hint;
            const QStringList others = lists.sameNpcOnOtherMaps(line.scriptPath);
            if (!others.isEmpty())
                hint = text(messages::kOtherMapHint).arg(others.join(u'、'));
            found.append({list.path, line.line, {line.name, line.scriptPath, hint}});
        }
    }
}

void mapLinkToNowhere(const ServerLists &lists, QList<ListFinding> &found)
{
    const Maps maps = mapDefinitions(lists.mapInfo);
    if (!maps.known)
        return;
    for (const ListText &file : lists.mapInfo) {
        LineCursor lines(file.text);
        while (lines.next()) {
            // "0 346,186 -> 0122 11,41": from a place on one map to a place on another.
            const QStringView line = lines.line();
            if (line.trimmed().isEmpty() || line.trimmed().startsWith(u';') || line.startsWith(u'[')
                || isDirective(line, u"loadmapinfo"))
                continue;
            qsizetype at = 0;
            const QStringView from = nextToken(line, at, u" ,\t");
            const QStringView fromX = nextToken(line, at, u" ,\t");
            const QStringView fromY = nextToken(line, at, u" ,\t");
            const QStringView to = nextToken(line, at, u" ,\t->");
            const QStringView toX = nextToken(line, at, u" ,\t");
            const QStringView toY = nextToken(line, at, u" ,\t;");
            if (!isNumber(fromX) || !isNumber(fromY) || to.isEmpty() || !isNumber(toX) || !isNumber(toY))
                continue; // not a link: the server makes nothing of it
            for (const QStringView map : {from, to})
                if (!isCopiedMap(map) && !maps.defines(map))
                    found.append({file.path, lines.number(), {map.toString(), maps.hint(map)}});
        }
    }
}

void monsterMapUndefined(const ServerLists &lists, QList<ListFinding> &found)
{
    const Maps maps = mapDefinitions(lists.mapInfo);
    if (!maps.known)
        return;
    for (const ListText &file : lists.monGen) {
        LineCursor lines(file.text);
        while (lines.next()) {
            // "3 330 330 鸡 50 30 1": map, place, monster, range, count, minutes.
            const QStringView line = lines.line();
            if (line.trimmed().startsWith(u';') || isDirective(line, u"loadgen"))
                continue;
            qsizetype at = 0;
            const QStringView map = nextToken(line, at, u" \t");
            nextToken(line, at, u" \t");
            nextToken(line, at, u" \t");
            const QStringView monster = nextToken(line, at, u" \t");
            nextToken(line, at, u" \t");
            nextToken(line, at, u" \t");
            const QStringView minutes = nextToken(line, at, u" \t");
            // The server leaves out a line without a monster, or one that never comes back (0 minutes).
            if (map.isEmpty() || monster.isEmpty() || minutes == u"0" || isCopiedMap(map) || maps.defines(map))
                continue;
            found.append({file.path, lines.number(), {map.toString(), maps.hint(map)}});
        }
    }
}

} // namespace script
