#include "editor/scriptexplanations.h"

#include "editor/scripttexts.h"
#include "platform/tabletext.h"
#include "script/vocabulary.h"

using script::PieceKind;

namespace {

const QString kQuiet = QStringLiteral("color:#8a8070");

QString html(const QString &text)
{
    return text.toHtmlEscaped().replace(QStringLiteral("\r\n"), QStringLiteral("<br>")).replace(u'\n', QStringLiteral("<br>"));
}

QString text(const char16_t *table) { return QString::fromUtf16(table); }

QString paragraph(const QString &content, const QString &style = {})
{
    return QStringLiteral("<p style=\"margin:0; %1\">%2</p>").arg(style, content);
}

// The word and the window it comes from, on one line that the tooltip does not break.
QString heading(QStringView word, const QString &origin)
{
    QString out = QStringLiteral("<b>%1</b>").arg(html(word.toString()));
    if (!origin.isEmpty())
        out += QStringLiteral("　<span style=\"%1\">%2</span>").arg(kQuiet, html(text(scripttexts::kFromWindow).arg(origin)));
    return paragraph(out, QStringLiteral("white-space:pre"));
}

QString labelExplanation(const script::Vocabulary *vocabulary, QStringView label, bool reference)
{
    QString out;
    if (const script::ServerLabel *server = script::Vocabulary::serverLabel(label)) {
        const QString meaning = QString::fromUtf16(server->meaning.data(), qsizetype(server->meaning.size()));
        out = heading(label, {})
            + paragraph(html((server->use == script::ServerLabelUse::Answers ? text(scripttexts::kServerAnswers)
                                                                              : text(scripttexts::kServerCalls))
                                 .arg(meaning)));
    } else if (const script::WordSense *sense = vocabulary ? vocabulary->lookupLabel(label) : nullptr) {
        out = heading(label, sense->origin) + paragraph(html(sense->explanation));
    }
    if (reference) {
        if (out.isEmpty())
            out = heading(label, {});
        out += paragraph(html(text(scripttexts::kJumpHint)), kQuiet);
    }
    return out;
}

} // namespace

QString wordExplanation(const script::Vocabulary &vocabulary, QStringView word)
{
    const script::WordSense *sense = vocabulary.lookup(word);
    const script::CommandEntry *entry = vocabulary.command(word);
    if (!sense && !entry)
        return {};
    QString out = heading(sense ? sense->word : fromTable(entry->word), sense ? sense->origin : QString());
    if (entry) {
        out += paragraph(QStringLiteral("<code>%1</code>").arg(html(fromTable(entry->forms))));
        out += paragraph(
            QStringLiteral("<span style=\"%1\">%2：</span>%3")
                .arg(kQuiet, html(fromTable(script::kindName(entry->kind))), html(fromTable(entry->explanation))));
        out += paragraph(html(text(scripttexts::kExample))
                         + QStringLiteral("<code>%1</code>").arg(html(fromTable(entry->example))));
        if (!entry->note.empty())
            out += paragraph(html(fromTable(entry->note)), kQuiet);
    }
    // The catalogue's own explanation stays where it is and is shown as it is.
    if (sense && !sense->explanation.isEmpty())
        out += paragraph(
            (entry ? html(text(scripttexts::kButtonSays).arg(sense->origin)) + QStringLiteral("<br>") : QString())
            + html(sense->explanation));
    return out;
}

QString explanationOf(const script::Vocabulary *vocabulary, QStringView line, const script::LineReading &reading,
                      const script::Piece &piece)
{
    const QStringView word = script::pieceText(line, piece);
    switch (piece.kind) {
    case PieceKind::Command:
    case PieceKind::Header:
        return vocabulary ? wordExplanation(*vocabulary, word) : QString();
    case PieceKind::LabelReference:
        // A bare "@" names no label.
        if (word.trimmed().count(u'@') == word.trimmed().size())
            return {};
        // A #call names a label of another file: nothing to jump to here.
        return labelExplanation(vocabulary, word, reading.kind != script::LineKind::Call);
    case PieceKind::LabelDefinition:
        return labelExplanation(vocabulary, word, false);
    default:
        return {};
    }
}
