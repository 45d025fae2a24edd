#include "editor/scriptbox.h"

#include "editor/labeljump.h"
#include "editor/linenumbergutter.h"
#include "editor/scriptcolourer.h"
#include "editor/scriptcompleter.h"
#include "editor/scriptexplanations.h"
#include "editor/scriptlines.h"
#include "editor/scriptpiece.h"
#include "platform/asciitext.h"
#include "script/labels.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QPlainTextDocumentLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolTip>

namespace {

bool isOtherEnd(int state) { return state == Lf || state == Cr; }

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

ScriptBox::ScriptBox(QWidget *parent)
    : LowerCaseBox(parent), m_lines(new ScriptLines(document(), this)), m_colourer(new ScriptColourer(this, *m_lines)),
      m_completer(new ScriptCompleter(this, *m_lines)), m_gutter(new LineNumberGutter(this))
{
    watchLineEnds(document());
    placeGutter();
}

void ScriptBox::watchLineEnds(QTextDocument *doc)
{
    connect(doc, &QTextDocument::contentsChange, this, &ScriptBox::keepLineEndsAcrossEdit);
}

ScriptBox::~ScriptBox() = default;

// Qt splits a block by leaving the old block, with its user state, on the first part and giving
// the new parts -1, though the old line end now follows the last part; a join keeps the state of
// the last block, which is already right. So in the range an edit touched, a "\n" or "\r" line
// followed by new blocks was split: its line end moves to the last of them and the line ends made
// before it are "\r\n". Lines that an edit only passes over (a replacement in many lines, or the
// undoing of one, reported as one change) are no new blocks and keep their line ends.
void ScriptBox::keepLineEndsAcrossEdit(int position, int /*charsRemoved*/, int charsAdded)
{
    if (m_settingText)
        return;
    QTextDocument *doc = document();
    QTextBlock first = doc->findBlock(position);
    QTextBlock last = doc->findBlock(position + std::max(charsAdded, 0));
    if (!last.isValid())
        last = doc->lastBlock();
    if (!first.isValid())
        return;
    for (QTextBlock block = first; block != last; block = block.next()) {
        if (!isOtherEnd(block.userState()) || block.next().userState() != Fresh)
            continue;
        QTextBlock runEnd = block.next();
        while (runEnd != last && runEnd.next().userState() == Fresh) {
            runEnd.setUserState(CrLf);
            runEnd = runEnd.next();
        }
        runEnd.setUserState(block.userState());
        block.setUserState(CrLf);
        block = runEnd;
        if (block == last)
            break;
    }
    // Keep -1 meaning "new" after every "\n" or "\r" line the edit reached (a deleted empty line
    // can bring a line that was never marked next to one).
    const QTextBlock before = first.previous();
    for (QTextBlock block = before.isValid() ? before : first; block.isValid(); block = block.next()) {
        if (isOtherEnd(block.userState()) && block.next().userState() == Fresh)
            block.next().setUserState(CrLf);
        if (block == last)
            break;
    }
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
    m_settingText = true;
    setPlainText(piece.text);
    m_settingText = false;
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
        // The line after it is marked as no new block (its own line end may follow and overwrite it).
        if (block.next().isValid())
            block.next().setUserState(CrLf);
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
    m_lines->follow(fresh);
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

void ScriptBox::takeBackReplacement(int lineEnds)
{
    QTextDocument *doc = document();
    QTextBlock last = doc->findBlockByNumber(lineEnds);
    if (!last.isValid())
        return;
    QTextCursor cut(doc);
    cut.setPosition(last.position());
    cut.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cut.removeSelectedText();
    // The line end the next piece's first line will have is not known yet: its block is left as
    // appending would have left it.
    last = doc->lastBlock();
    const QTextBlock before = last.previous();
    last.setUserState(before.isValid() && (before.userState() == Lf || before.userState() == Cr) ? CrLf : Fresh);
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
    m_lines->follow(old);
    setTextCursor(std::exchange(m_replacedCaret, {}));
    horizontalScrollBar()->setValue(m_replacedScroll.x());
    verticalScrollBar()->setValue(m_replacedScroll.y());
    delete unfinished;
}

void ScriptBox::appendKeywordLine(QStringView keyword)
{
    QString addition = QStringLiteral("\r\n") + keyword.toString();
    lowerAscii(addition);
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
    lowerAscii(addition);
    QTextCursor cursor = textCursor();
    cursor.movePosition(QTextCursor::End); // only deselects; nothing selected is replaced
    setTextCursor(cursor);
    ensureCursorVisible();
    cursor.insertText(addition);
    setTextCursor(cursor);
    document()->clearUndoRedoStacks();
    ensureCursorVisible();
}

void ScriptBox::setVocabulary(script::Vocabulary vocabulary)
{
    m_vocabulary = std::make_unique<script::Vocabulary>(std::move(vocabulary));
    m_colourer->setVocabulary(m_vocabulary.get());
    m_completer->setVocabulary(m_vocabulary.get());
}

QString ScriptBox::commandWordAt(const QTextCursor &place) const
{
    const QTextBlock block = place.block();
    const script::LineReading reading = m_lines->read(block);
    const script::Piece *piece = script::pieceAt(reading, place.positionInBlock());
    if (!piece || (piece->kind != script::PieceKind::Command && piece->kind != script::PieceKind::Header))
        return {};
    return script::pieceText(block.text(), *piece).toString();
}

void ScriptBox::insertAtCaret(QStringView text)
{
    QString typed = text.toString();
    lowerAscii(typed);
    QTextCursor caret = textCursor();
    caret.insertText(typed);
    setTextCursor(caret);
    ensureCursorVisible();
}

void ScriptBox::setColouring(bool on) { m_colourer->setEnabled(on); }

bool ScriptBox::colouring() const { return m_colourer->isEnabled(); }

QAbstractItemView *ScriptBox::completionList() const { return m_completer->list(); }

void ScriptBox::goToLine(int line)
{
    const QTextBlock block = document()->findBlockByNumber(std::clamp(line, 1, blockCount()) - 1);
    setTextCursor(QTextCursor(block));
    centerCursor();
}

void ScriptBox::goToLabelLine(int line)
{
    goToLine(line);
    const QTextBlock block = textCursor().block();
    const script::LabelName name = script::labelNameIn(block.text());
    if (!name.found())
        return;
    QTextCursor label(block);
    label.setPosition(block.position() + name.offset);
    label.setPosition(block.position() + name.offset + name.length, QTextCursor::KeepAnchor);
    setTextCursor(label);
}

bool ScriptBox::jumpToLabelAt(const QTextCursor &place)
{
    const QTextBlock block = place.block();
    const LabelJump jump =
        labelJumpAt(*document(), block.text(), m_lines->read(block), place.positionInBlock());
    if (jump.line)
        goToLabelLine(jump.line);
    else if (jump.elsewhere && m_elsewhereLabelAnswer) {
        if (const QString answer = m_elsewhereLabelAnswer(jump.label); !answer.isEmpty())
            sayBesideCaret(answer);
    } else if (!jump.called)
        sayBesideCaret(jump.whyNot);
    else if (const QString answer = m_calledLabelAnswer ? m_calledLabelAnswer(jump.callPath, jump.label) : QString();
             !answer.isEmpty())
        sayBesideCaret(answer);
    return jump.line != 0;
}

void ScriptBox::sayBesideCaret(const QString &text)
{
    const QRect caret = cursorRect();
    QToolTip::showText(viewport()->mapToGlobal(caret.bottomLeft()), text, viewport(), caret);
}

void ScriptBox::keyPressEvent(QKeyEvent *event)
{
    // Enter, Tab and Escape belong to the completion list while it is shown.
    if (m_completer->listTakes(event)) {
        event->ignore();
        return;
    }
    LowerCaseBox::keyPressEvent(event);
    m_completer->afterKey(event);
}

void ScriptBox::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ControlModifier)) {
        const QTextCursor place = cursorForPosition(event->position().toPoint());
        const script::LineReading reading = m_lines->read(place.block());
        const script::Piece *piece = script::pieceAt(reading, place.positionInBlock());
        if (piece && piece->kind == script::PieceKind::LabelReference) {
            setTextCursor(place);
            jumpToLabelAt(place);
            event->accept();
            return;
        }
    }
    LowerCaseBox::mousePressEvent(event);
}

bool ScriptBox::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        explainUnderPointer(static_cast<QHelpEvent *>(event));
        return true;
    }
    return LowerCaseBox::viewportEvent(event);
}

void ScriptBox::explainUnderPointer(QHelpEvent *event)
{
    const QTextCursor place = cursorForPosition(event->pos());
    const QTextBlock block = place.block();
    const QString line = block.text();
    const script::LineReading reading = m_lines->read(block);
    const script::Piece *piece = script::pieceAt(reading, place.positionInBlock());
    QString explanation;
    QRect word;
    if (piece) {
        QTextCursor edge(block);
        edge.setPosition(block.position() + piece->offset);
        word = cursorRect(edge);
        edge.setPosition(block.position() + piece->offset + piece->length);
        word = word.united(cursorRect(edge));
        if (word.contains(event->pos()))
            explanation = explanationOf(m_vocabulary.get(), line, reading, *piece);
    }
    if (explanation.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(event->globalPos(), explanation, viewport(), word);
}

void ScriptBox::resizeEvent(QResizeEvent *event)
{
    LowerCaseBox::resizeEvent(event);
    placeGutter();
}

void ScriptBox::changeEvent(QEvent *event)
{
    LowerCaseBox::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        placeGutter();
}

// The line numbers take a strip of the box's own place, left of the text. Its width changes only
// with the font (see LineNumberGutter).
void ScriptBox::placeGutter()
{
    const int width = m_gutter->fixedWidth();
    if (viewportMargins().left() != width)
        setViewportMargins(width, 0, 0, 0);
    const QRect inside = contentsRect();
    m_gutter->setGeometry(inside.left(), inside.top(), width, inside.height());
}
