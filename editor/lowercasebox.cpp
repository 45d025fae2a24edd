#include "editor/lowercasebox.h"

#include "platform/asciitext.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>

LowerCaseBox::LowerCaseBox(QWidget *parent) : QPlainTextEdit(parent) {}

void LowerCaseBox::setBoxText(QString text)
{
    lowerAscii(text);
    setPlainText(text);
}

QString LowerCaseBox::boxText() const
{
    return toPlainText().replace(u'\n', QStringLiteral("\r\n"));
}

void LowerCaseBox::keyPressEvent(QKeyEvent *event)
{
    // Shift+Enter would make a line break inside a line (U+2028), which a script file cannot hold:
    // it starts a new line like Enter.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && (event->modifiers() & Qt::ShiftModifier)) {
        QKeyEvent plain(event->type(), event->key(), event->modifiers() & ~Qt::ShiftModifier,
                        event->text(), event->isAutoRepeat(), ushort(event->count()));
        QPlainTextEdit::keyPressEvent(&plain);
        event->setAccepted(plain.isAccepted());
        return;
    }
    if (!hasUpperAscii(event->text())) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    QString text = event->text();
    lowerAscii(text);
    QKeyEvent lowered(event->type(), event->key(), event->modifiers(), text, event->isAutoRepeat(),
                      ushort(event->count()));
    QPlainTextEdit::keyPressEvent(&lowered);
    event->setAccepted(lowered.isAccepted());
}

void LowerCaseBox::inputMethodEvent(QInputMethodEvent *event)
{
    if (!hasUpperAscii(event->commitString())) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    QString commit = event->commitString();
    lowerAscii(commit);
    QInputMethodEvent lowered(event->preeditString(), event->attributes());
    lowered.setCommitString(commit, event->replacementStart(), event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&lowered);
}

bool LowerCaseBox::canInsertFromMimeData(const QMimeData *source) const
{
    return !isReadOnly() && source->hasText();
}

void LowerCaseBox::insertFromMimeData(const QMimeData *source)
{
    if (isReadOnly() || !source->hasText())
        return;
    // Only the plain text enters; line breaks inside a line become ordinary line ends.
    QString text = source->text();
    text.replace(QChar::LineSeparator, u'\n');
    text.replace(QChar::ParagraphSeparator, u'\n');
    lowerAscii(text);
    textCursor().insertText(text);
    ensureCursorVisible();
}

void LowerCaseBox::hideSelectionWithoutFocus()
{
    // The selection is kept, only drawn like the rest of the text while another control has focus:
    // no background, the text's own colour. A style sheet's selection colours (the skin's
    // selection-background-color) win over the palette when the text is drawn, so this is a rule of
    // the box's own sheet, which wins over the skin's.
    setStyleSheet(QStringLiteral("%1:!focus { selection-background-color: transparent; selection-color: %2; }")
                      .arg(QLatin1StringView(metaObject()->className()), palette().color(QPalette::Text).name()));
}
