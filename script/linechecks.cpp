#include "script/linechecks.h"

#include "script/commandreference.h"

namespace script {
namespace {

bool isWordCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_';
}

// What a message shows of a long line: its start.
QString shortened(QStringView text)
{
    constexpr qsizetype kShown = 40;
    return text.size() <= kShown ? text.toString() : text.first(kShown).toString() + u'…';
}

} // namespace

bool linkReadAsLabel(const LineSight &sight, QStringList &words)
{
    if (sight.reading.kind != LineKind::Label || sight.reading.pieces.isEmpty()
        || sight.reading.pieces[0].kind != PieceKind::LabelDefinition)
        return false;
    const QStringView name = pieceText(sight.line, sight.reading.pieces[0]);
    if (!name.contains(u"/@"))
        return false;
    words = {shortened(name)};
    return true;
}

bool commandInDialogue(const LineSight &sight, QStringList &words)
{
    if (sight.section != Section::Say || sight.reading.kind != LineKind::Text)
        return false;
    const QStringView line = sight.line.trimmed();
    qsizetype end = 0;
    while (end < line.size() && isWordCharacter(line[end]))
        ++end;
    // A word alone, or a word and what follows a blank: "goto @x", "break", "messagebox 你好".
    if (end == 0 || (end < line.size() && !isBlank(line[end])))
        return false;
    const CommandEntry *command = findCommand(line.first(end));
    if (!command || command->kind == CommandKind::Header)
        return false;
    words = {shortened(line)};
    return true;
}

bool linkNotClosed(const LineSight &sight, QStringList &words)
{
    const int open = sight.reading.unclosedLink;
    if (open < 0)
        return false;
    // The link as far as its label goes.
    const qsizetype slash = sight.line.indexOf(u"/@", open);
    qsizetype end = slash < 0 ? sight.line.size() : slash + 2;
    while (end < sight.line.size() && !isBlank(sight.line[end]) && sight.line[end] != u'\\' && sight.line[end] != u'<'
           && sight.line[end] != u'>')
        ++end;
    words = {shortened(sight.line.sliced(open, end - open))};
    return true;
}

bool textAfterHeader(const LineSight &sight, QStringList &words)
{
    if (sight.reading.kind != LineKind::Header || sight.reading.pieces.isEmpty())
        return false;
    const Piece &header = sight.reading.pieces[0];
    const QStringView after = sight.line.sliced(header.offset + header.length).trimmed();
    // A comment after it is the writer's note, which this check leaves alone.
    if (after.isEmpty() || after.startsWith(u';'))
        return false;
    words = {pieceText(sight.line, header).toString(), shortened(after)};
    return true;
}

} // namespace script
