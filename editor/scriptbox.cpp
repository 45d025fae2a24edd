#include "editor/scriptbox.h"

#include "editor/labeljump.h"
#include "editor/lineendkeeper.h"
#include "editor/linenumbergutter.h"
#include "editor/scriptcolourer.h"
#include "editor/scriptcompleter.h"
#include "editor/scriptexplanations.h"
#include "editor/scriptlines.h"
#include "editor/scriptpiece.h"
#include "editor/scriptrewrite.h"
#include "platform/asciitext.h"
#include "script/labels.h"

#include <QAbstractItemView>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextDocumentLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolTip>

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

ScriptBox::ScriptBox(QWidget *parent)
    : LowerCaseBox(parent), m_lineEnds(new LineEndKeeper(this)), m_rewriter(new ScriptRewriter(*this)),
      m_lines(new ScriptLines(document(), this)), m_colourer(new ScriptColourer(this, *m_lines)),
      m_completer(new ScriptCompleter(this, *m_lines)), m_gutter(new LineNumberGutter(this))
{
    m_lineEnds->follow(document());
    placeGutter();
}

ScriptBox::~ScriptBox() = default;

QString ScriptBox::scriptTextBetween(int from, int to) const
{
    const QTextDocument *doc = document();
    QString out;
    QTextBlock block = doc->findBlock(from);
    if (to <= from || !block.isValid())
        return out;
    const QString raw = doc->toRawText(); // blocks separated by U+2029
    out.reserve(to - from + (to - from) / 16);
    for (int at = block.position(); block.isValid() && at < to; at += block.length(), block = block.next()) {
        const int lineEnd = at + block.length() - 1; // where the separator stands
        const int start = std::max(from, at);
        out.append(QStringView(raw).sliced(start, std::min(to, lineEnd) - start));
        if (to > lineEnd && block.next().isValid())
            out.append(lineEndText(block.userState()));
    }
    return out;
}

void ScriptBox::setScriptText(QString text)
{
    // Note the lines whose end is not "\r\n" before the widget turns every line end into a block.
    const ScriptPiece piece = scriptPieceOf(std::move(text));
    m_lineEnds->pause();
    setPlainText(piece.text);
    applyLineEnds(document()->begin(), piece);
    m_lineEnds->follow(document());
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

void ScriptBox::finishReplacement(QAbstractUndoItem *undoStep, bool toRedo)
{
    if (!m_replaced) {
        delete undoStep;
        return;
    }
    m_replacedCaret = {};
    m_replaced->deleteLater(); // it may be undoing the step that led here
    m_replaced = nullptr;
    QTextDocument *doc = document();
    doc->setUndoRedoEnabled(true);
    if (undoStep) {
        doc->appendUndoItem(undoStep);
        if (toRedo)
            doc->undo();
    }
    m_lineEnds->follow(doc);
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

bool ScriptBox::rewrite(const QString &text, int caret, const QString &title)
{
    return m_rewriter->rewrite(text, caret, title);
}

void ScriptBox::placeCaret(int position)
{
    QTextCursor caret(document());
    caret.setPosition(std::clamp(position, 0, document()->characterCount() - 1));
    setTextCursor(caret);
    ensureCursorVisible();
}

bool ScriptBox::selectionTooLargeToEdit() const
{
    const QTextCursor caret = textCursor();
    return caret.hasSelection()
        && document()->findBlock(caret.selectionEnd()).blockNumber()
            - document()->findBlock(caret.selectionStart()).blockNumber()
        > kLinesEditedInPlace;
}

bool ScriptBox::rewriteSelection(const QString &text)
{
    const QTextCursor caret = textCursor();
    const int start = caret.selectionStart();
    QString inserted;
    const int insertedLength = withBoxLineEnds(text, inserted);
    lowerAscii(inserted);
    return rewrite(scriptTextBetween(0, start) + inserted
                       + scriptTextBetween(caret.selectionEnd(), document()->characterCount() - 1),
                   start + insertedLength, QStringLiteral("替换选中的文字"));
}

// Keys that would replace or delete a selection of many lines do it through rewrite(): typing,
// Enter, Backspace, Delete, cutting. Pasting comes through insertFromMimeData().
bool ScriptBox::rewritesKey(QKeyEvent *event)
{
    if (!selectionTooLargeToEdit())
        return false;
    const int key = event->key();
    const QString typed = event->text();
    QString replacement;
    if (event->matches(QKeySequence::Cut))
        copy();
    else if (key == Qt::Key_Return || key == Qt::Key_Enter)
        replacement = QStringLiteral("\r\n");
    else if (key != Qt::Key_Backspace && key != Qt::Key_Delete) {
        const bool printable = !typed.isEmpty() && (typed.front().isPrint() || typed == u"\t");
        if (!printable || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            return false;
        replacement = typed;
    }
    rewriteSelection(replacement);
    return true;
}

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

// Qt shapes all of a line's text again each time it draws the line or places the caret in it, unless
// the line's layout keeps its glyphs. On a long line that is most of what a key or a redraw costs, so
// the long lines on screen keep theirs (some 30 bytes a character) until they leave the screen; short
// ones are not worth the memory.
void ScriptBox::paintEvent(QPaintEvent *event)
{
    if (m_glyphsKeptIn != document()) {
        m_glyphsKept.clear();
        m_glyphsKeptIn = document();
    }
    QList<QTextBlock> longLines;
    const int height = viewport()->height();
    for (QTextBlock block = firstVisibleBlock(); block.isValid() && placeInView(block).top() < height;
         block = block.next()) {
        if (block.length() > kLongLine) {
            block.layout()->setCacheEnabled(true);
            longLines.append(block);
        }
    }
    for (const QTextBlock &block : std::as_const(m_glyphsKept)) {
        if (block.isValid() && !longLines.contains(block)) {
            // An empty layout lets the glyphs go; the line is laid out again when it is needed.
            QTextLayout *layout = block.layout();
            layout->setCacheEnabled(false);
            layout->beginLayout();
            layout->endLayout();
        }
    }
    m_glyphsKept = std::move(longLines);
    LowerCaseBox::paintEvent(event);
}

void ScriptBox::keyPressEvent(QKeyEvent *event)
{
    // Enter, Tab and Escape belong to the completion list while it is shown.
    if (m_completer->listTakes(event)) {
        event->ignore();
        return;
    }
    if (rewritesKey(event)) {
        event->accept();
        return;
    }
    LowerCaseBox::keyPressEvent(event);
    m_completer->afterKey(event);
}

void ScriptBox::inputMethodEvent(QInputMethodEvent *event)
{
    if (event->commitString().isEmpty() || !selectionTooLargeToEdit()) {
        LowerCaseBox::inputMethodEvent(event);
        return;
    }
    rewriteSelection(event->commitString());
    QInputMethodEvent composing(event->preeditString(), event->attributes());
    LowerCaseBox::inputMethodEvent(&composing);
}

void ScriptBox::insertFromMimeData(const QMimeData *source)
{
    if (isReadOnly() || !source->hasText()) {
        LowerCaseBox::insertFromMimeData(source);
        return;
    }
    const QString text = source->text();
    if (!selectionTooLargeToEdit() && lineBreakCount(text) <= kLinesEditedInPlace) {
        LowerCaseBox::insertFromMimeData(source);
        return;
    }
    rewriteSelection(text);
}

// Cut and Delete of the box's own menu go the way of the keys.
void ScriptBox::contextMenuEvent(QContextMenuEvent *event)
{
    const std::unique_ptr<QMenu> menu(createStandardContextMenu(event->pos()));
    if (selectionTooLargeToEdit()) {
        for (QAction *standard : menu->actions()) {
            const bool cut = standard->objectName() == u"edit-cut";
            if (!cut && standard->objectName() != u"edit-delete")
                continue;
            QAction *rewriting = new QAction(standard->text(), menu.get());
            rewriting->setShortcut(standard->shortcut());
            rewriting->setEnabled(standard->isEnabled());
            connect(rewriting, &QAction::triggered, this, [this, cut] {
                if (cut)
                    copy();
                rewriteSelection({});
            });
            menu->insertAction(standard, rewriting);
            standard->setVisible(false);
        }
    }
    menu->exec(event->globalPos());
}

void ScriptBox::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ControlModifier)) {
        const QTextCursor place = cursorForPosition(event->position().toPoint());
        const script::LineReading reading = m_lines->readTo(place.block(), place.positionInBlock());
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
    const script::LineReading reading = m_lines->readTo(block, place.positionInBlock());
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
