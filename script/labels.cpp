#include "script/labels.h"

#include "platform/asciitext.h"
#include "script/linereader.h"
#include "script/textlines.h"

namespace script {

QList<LabelDefinition> labelDefinitions(QStringView text)
{
    QList<LabelDefinition> found;
    LineCursor lines(text);
    while (lines.next()) {
        const QStringView line = lines.line();
        const LabelName name = labelNameIn(line);
        if (name.found())
            found.append({line.sliced(name.offset, name.length).toString(), lines.number()});
    }
    return found;
}

int findLabelDefinition(QStringView text, QStringView name)
{
    name = name.trimmed();
    LineCursor lines(text);
    while (lines.next()) {
        const QStringView line = lines.line();
        const LabelName found = labelNameIn(line);
        if (found.found() && sameIgnoringAsciiCase(line.sliced(found.offset, found.length), name))
            return lines.number();
    }
    return 0;
}

CallOfLabel findCallOfLabel(QStringView text, QStringView name)
{
    name = name.trimmed();
    LineCursor lines(text);
    while (lines.next()) {
        const QStringView line = lines.line();
        // Only the lines that start with #call are read further.
        const QStringView start = line.trimmed();
        if (start.size() < 5 || !sameIgnoringAsciiCase(start.first(5), u"#call"))
            continue;
        const LineReading reading = readLine(line, Section::Action, Detail::Labels);
        if (reading.kind != LineKind::Call)
            continue;
        CallOfLabel call{lines.number(), {}};
        bool takesName = false;
        for (const Piece &piece : reading.pieces) {
            if (piece.kind == PieceKind::FilePath)
                call.path = pieceText(line, piece).toString();
            else if (piece.kind == PieceKind::LabelReference)
                takesName = sameIgnoringAsciiCase(pieceText(line, piece).trimmed(), name);
        }
        if (takesName)
            return call;
    }
    return {};
}

} // namespace script
