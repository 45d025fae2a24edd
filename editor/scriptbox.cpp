#include "editor/scriptbox.h"

#include "editor/scriptpiece.h"
#include "platform/gbkcodec.h"

#include <QPlainTextDocumentLayout>

#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>

namespace {

QStringView lineEndText(int state)
{
    switch (state) {
    case Lf:
        return u"\n";
    case Cr:
        return u"\r";
    default:
        return u"\r\n";
    }
}

} // namespace

ScriptBox::ScriptBox(QWidget *parent) : LowerCaseBox(parent)
{
    watchLineEnds(document());
}

void ScriptBox::watchLineEnds(QTextDocument *doc)
{
    connect(doc, &QTextDocument::contentsChange, this, &ScriptBox::keepLineEndsAcrossEdit);
}

// When an edit splits a block, Qt leaves the old block's state on the first part, though the old
// line end now follows the last part, and the new parts start with -1; a join keeps the state of
// the last block, which is already right. So after an insertion that spans blocks, the first
// block's line end moves to the last one and the new line ends before it are "\r\n".
void ScriptBox::keepLineEndsAcrossEdit(int position, int /*charsRemoved*/, int charsAdded)
{
    if (charsAdded <= 0)
        return;
    QTextDocument *doc = document();
    QTextBlock first = doc->findBlock(position);
    QTextBlock last = doc->findBlock(position + charsAdded);
    if (!last.isValid())
        last = doc->lastBlock();
    if (!first.isValid() || first == last)
        return;
    const int moved = first.userState();
    if (moved == CrLf)
        return;
    last.setUserState(moved);
    first.setUserState(CrLf);
}

QString ScriptBox::scriptText() const
{
    const QTextDocument *doc = document();
    const QString raw = doc->toRawText(); // blocks separated by U+2029
    QString out;
    out.reserve(raw.size() + doc->blockCount());
    qsizetype from = 0;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        const qsizetype length = block.length() - 1; // without the separator
        out.append(QStringView(raw).mid(from, length));
        from += length + 1;
        if (block.next().isValid())
            out.append(lineEndText(block.userState()));
    }
    return out;
}

void ScriptBox::setScriptText(QString text)
{
    // Note the lines whose end is not "\r\n" before the widget turns every line end into a block.
    const ScriptPiece piece = scriptPieceOf(std::move(text));
    setPlainText(piece.text);
    applyLineEnds(document()->begin(), piece);
}

// `first` is the block that holds the piece's first line.
void ScriptBox::applyLineEnds(QTextBlock first, const ScriptPiece &piece)
{
    QTextBlock block = first;
    int blockNumber = 0;
    for (const auto &[lineNumber, end] : piece.otherEnds) {
        while (blockNumber < lineNumber && block.isValid()) {
            block = block.next();
            ++blockNumber;
        }
        block.setUserState(end);
    }
}

// QPlainTextEdit::setDocument lays out every block of the document it is given (a text layout
// each, for good), so the new document is given to the box while it is still empty and grows there;
// the old one waits aside, owned by the box, until the replacement ends.
void ScriptBox::beginReplacement()
{
    QTextDocument *old = document();
    old->setParent(this); // setDocument deletes a document that the widget's own control owns
    m_replaced = old;
    m_replacedCaret = textCursor();
    m_replacedScroll = {horizontalScrollBar()->value(), verticalScrollBar()->value()};
    auto *fresh = new QTextDocument(this);
    fresh->setDocumentLayout(new QPlainTextDocumentLayout(fresh));
    fresh->setDefaultFont(font());
    fresh->setUndoRedoEnabled(false);
    setDocument(fresh);
    fresh->documentLayout()->setPaintDevice(viewport());
}

void ScriptBox::appendToReplacement(const ScriptPiece &piece)
{
    QTextDocument *doc = document();
    const QTextBlock first = doc->lastBlock();
    QTextCursor end(doc);
    end.movePosition(QTextCursor::End);
    end.insertText(piece.text);
    applyLineEnds(first, piece);
}

void ScriptBox::finishReplacement()
{
    if (!m_replaced)
        return;
    m_replacedCaret = {};
    delete m_replaced.data();
    QTextDocument *doc = document();
    doc->setUndoRedoEnabled(true);
    watchLineEnds(doc);
    setTextCursor(QTextCursor(doc));
}

void ScriptBox::abandonReplacement()
{
    if (!m_replaced)
        return;
    QTextDocument *unfinished = document();
    QTextDocument *old = m_replaced;
    m_replaced = nullptr;
    old->setDefaultFont(font()); // in case the font changed meanwhile
    setDocument(old);
    old->documentLayout()->setPaintDevice(viewport());
    setTextCursor(std::exchange(m_replacedCaret, {}));
    horizontalScrollBar()->setValue(m_replacedScroll.x());
    verticalScrollBar()->setValue(m_replacedScroll.y());
    delete unfinished;
}

void ScriptBox::appendKeywordLine(QStringView keyword)
{
    QString addition = QStringLiteral("\r\n") + keyword.toString();
    gbk::lowerAscii(addition);
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(addition);
    // The whole text counts as replaced: no undo back into it, caret and view at the start.
    document()->clearUndoRedoStacks();
    QTextCursor start(document());
    setTextCursor(start);
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
}

void ScriptBox::appendSnippet(QStringView snippet)
{
    QString addition = snippet.toString();
    gbk::lowerAscii(addition);
    QTextCursor cursor = textCursor();
    cursor.movePosition(QTextCursor::End); // only deselects; nothing selected is replaced
    setTextCursor(cursor);
    ensureCursorVisible();
    cursor.insertText(addition);
    setTextCursor(cursor);
    document()->clearUndoRedoStacks();
    ensureCursorVisible();
}
