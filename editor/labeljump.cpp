#include "editor/labeljump.h"

#include "editor/scripttexts.h"
#include "script/labels.h"
#include "script/serverlabels.h"

#include <QTextDocument>

namespace {

QString text(const char16_t *table) { return QString::fromUtf16(table); }

LabelJump sayWhyNot(const QString &why)
{
    LabelJump jump;
    jump.whyNot = why;
    return jump;
}

// The label comes from the file `callPath` that a #call line names: the checker knows whether it is there.
LabelJump inCalledFile(QStringView callPath, QStringView label)
{
    LabelJump jump;
    jump.called = true;
    jump.callPath = callPath.toString();
    jump.label = label.toString();
    return jump;
}

} // namespace

LabelJump labelJumpAt(const QTextDocument &document, QStringView line, const script::LineReading &reading, int column)
{
    const script::Piece *piece = script::pieceAt(reading, column);
    if (!piece || piece->kind != script::PieceKind::LabelReference)
        return sayWhyNot(::text(scripttexts::kNoLabelHere));
    const QStringView name = script::pieceText(line, *piece);
    // A bare "@" names no label.
    if (name.trimmed().count(u'@') == name.trimmed().size())
        return sayWhyNot(::text(scripttexts::kNoLabelHere));
    if (reading.kind == script::LineKind::Call) {
        QStringView file;
        for (const script::Piece &each : reading.pieces)
            if (each.kind == script::PieceKind::FilePath)
                file = script::pieceText(line, each);
        return inCalledFile(file, name);
    }
    const QString text = document.toPlainText();
    int found = script::findLabelDefinition(text, name);
    // A link to @@name asks the player for a text, then runs @name.
    if (!found && name.startsWith(u"@@"))
        found = script::findLabelDefinition(text, name.sliced(1));
    if (found) {
        LabelJump jump;
        jump.line = found;
        return jump;
    }
    const script::ServerLabel *server = script::findServerLabel(name);
    if (server && server->use == script::ServerLabelUse::Answers)
        return sayWhyNot(::text(scripttexts::kServerAnswers)
                             .arg(QString::fromUtf16(server->meaning.data(), qsizetype(server->meaning.size()))));
    // The checker counts a label that a #call line takes in as defined: it lies in that file.
    const script::CallOfLabel call = script::findCallOfLabel(text, name);
    if (call.line)
        return inCalledFile(call.path, name);
    LabelJump jump = sayWhyNot(::text(scripttexts::kNoSuchLabel).arg(name));
    jump.elsewhere = true;
    jump.label = name.toString();
    return jump;
}
