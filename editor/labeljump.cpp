#include "editor/labeljump.h"

#include "editor/scripttexts.h"
#include "script/labels.h"
#include "script/serverlabels.h"

#include <QTextDocument>

namespace {

QString text(const char16_t *table) { return QString::fromUtf16(table); }

} // namespace

LabelJump labelJumpAt(const QTextDocument &document, QStringView line, const script::LineReading &reading, int column)
{
    const script::Piece *piece = script::pieceAt(reading, column);
    if (!piece || piece->kind != script::PieceKind::LabelReference)
        return {0, ::text(scripttexts::kNoLabelHere)};
    const QStringView name = script::pieceText(line, *piece);
    // A bare "@" names no label.
    if (name.trimmed().count(u'@') == name.trimmed().size())
        return {0, ::text(scripttexts::kNoLabelHere)};
    if (reading.kind == script::LineKind::Call) {
        QStringView file;
        for (const script::Piece &each : reading.pieces)
            if (each.kind == script::PieceKind::FilePath)
                file = script::pieceText(line, each);
        return {0, {}, true, file.toString(), name.toString()};
    }
    const QString text = document.toPlainText();
    int found = script::findLabelDefinition(text, name);
    // A link to @@name asks the player for a text, then runs @name.
    if (!found && name.startsWith(u"@@"))
        found = script::findLabelDefinition(text, name.sliced(1));
    if (found)
        return {found, {}};
    const script::ServerLabel *server = script::findServerLabel(name);
    if (server && server->use == script::ServerLabelUse::Answers)
        return {0, ::text(scripttexts::kServerAnswers).arg(QString::fromUtf16(server->meaning.data(), qsizetype(server->meaning.size())))};
    // The checker counts a label that a #call line takes in as defined: it lies in that file.
    const script::CallOfLabel call = script::findCallOfLabel(text, name);
    if (call.line)
        return {0, {}, true, call.path, name.toString()};
    return {0, ::text(scripttexts::kNoSuchLabel).arg(name)};
}
