#pragma once
// The script box: holds the script being written. Besides turning capitals into small letters it
// remembers each line's own line end ("\r\n", "\n" or "\r") so that a script saved unchanged is
// written back byte for byte; Enter and every inserted text make "\r\n".
//
// It reads the script as it goes: colours for what is on screen, completion of command words,
// explanations under the pointer, line numbers, and jumps from a label's use to its definition.
// None of that changes the text.

#include "editor/lowercasebox.h"
#include "script/vocabulary.h"

#include <QPoint>
#include <QPointer>
#include <QTextBlock>
#include <QTextCursor>

#include <functional>
#include <memory>

class LineEndKeeper;
class LineNumberGutter;
class QAbstractItemView;
class QAbstractUndoItem;
class QHelpEvent;
class QTextDocument;
class ScriptColourer;
class ScriptCompleter;
class ScriptLines;
class ScriptRewriter;
struct ScriptPiece;

class ScriptBox : public LowerCaseBox
{
    Q_OBJECT
public:
    explicit ScriptBox(QWidget *parent = nullptr);
    ~ScriptBox() override;

    // The whole text with every line's own line end; what a save writes.
    QString scriptText() const { return scriptTextBetween(0, document()->characterCount() - 1); }
    // The text from one position of the document to another, with the line ends between them.
    QString scriptTextBetween(int from, int to) const;
    // Replaces the whole text, keeping the line ends it holds; the undo history is emptied.
    void setScriptText(QString text);

    // Makes `text` the whole text as one step of undo, built piece by piece (see scriptrewrite.h),
    // with the caret at `caret` afterwards: a change too large for the box's own editing. False
    // when the user cancelled it.
    bool rewrite(const QString &text, int caret, const QString &title);
    // A selection over more lines than this, or a pasted text of more, is replaced by rewrite().
    static constexpr int kLinesEditedInPlace = 100000;

    // Replacing the whole text piece by piece, for a script too long to set at once with the program
    // still answering: the new text grows in a document of its own, shown as it grows. Finishing
    // keeps it (as setScriptText would have left it); abandoning brings back the old text, its
    // caret and its undo history untouched. Each piece but the last ends in a line end.
    void beginReplacement();
    void appendToReplacement(const ScriptPiece &piece);
    // Takes out what was appended after the first `lineEnds` line ends, as if it had never come.
    void takeBackReplacement(int lineEnds);
    // `undoStep`, when given, becomes the new text's undo history: one step to undo, or with
    // `toRedo` one to redo.
    void finishReplacement(QAbstractUndoItem *undoStep = nullptr, bool toRedo = false);
    void abandonReplacement();
    bool isReplacing() const { return m_replaced != nullptr; }

    // The text T becomes T + "\r\n" + keyword; the view and the caret go back to the start.
    void appendKeywordLine(QStringView keyword);
    // Appends at the very end without touching the rest: the caret stands after the snippet, the
    // snippet is in view, nothing selected is replaced, and the undo history is emptied.
    void appendSnippet(QStringView snippet);

    // The words the box knows: known commands are coloured, completed and explained.
    void setVocabulary(script::Vocabulary vocabulary);
    const script::Vocabulary *vocabulary() const { return m_vocabulary.get(); }
    // The command word or "#" word under `place` (after any prefix such as "not" or "h."); empty
    // where there is none.
    QString commandWordAt(const QTextCursor &place) const;
    // Puts `text` at the caret as typing would (in place of a selection, capitals made small), as
    // one step of undo.
    void insertAtCaret(QStringView text);
    void setColouring(bool on);
    bool colouring() const;
    // The first line the view shows, whole or in part.
    QTextBlock firstShownBlock() const { return firstVisibleBlock(); }
    // Where the view draws `block`, in the viewport's coordinates.
    QRectF placeInView(const QTextBlock &block) const { return blockBoundingGeometry(block).translated(contentOffset()); }
    // The completion list once it has been shown; nullptr before.
    QAbstractItemView *completionList() const;

    // Puts the caret at `position` of the document (or its end) and brings it into view.
    void placeCaret(int position);
    // Puts the caret at the start of `line` (1-based) in the middle of the view.
    void goToLine(int line);
    // Likewise, selecting the label that `line` defines.
    void goToLabelLine(int line);
    // Jumps to the definition of the label that the reference at `place` names; otherwise says
    // beside the caret why not, and returns false.
    bool jumpToLabelAt(const QTextCursor &place);
    // What to say of a label that a #call line takes in from the file `callPath`: where the checker
    // finds it, or why not. An empty answer says nothing.
    using CalledLabelAnswer = std::function<QString(const QString &callPath, const QString &label)>;
    void setCalledLabelAnswer(CalledLabelAnswer answer) { m_calledLabelAnswer = std::move(answer); }
    // Goes to a label that the script does not define, in another file of its server folder, or
    // says why not; an empty answer says nothing.
    using ElsewhereLabelAnswer = std::function<QString(const QString &label)>;
    void setElsewhereLabelAnswer(ElsewhereLabelAnswer answer) { m_elsewhereLabelAnswer = std::move(answer); }

    // A line longer than this keeps its glyphs between layouts (see paintEvent).
    static constexpr int kLongLine = 2000;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void applyLineEnds(QTextBlock first, const ScriptPiece &piece);
    bool selectionTooLargeToEdit() const;
    // Replaces the selection by `text` through rewrite(); false when cancelled.
    bool rewriteSelection(const QString &text);
    bool rewritesKey(QKeyEvent *event);
    void explainUnderPointer(QHelpEvent *event);
    void sayBesideCaret(const QString &text);
    void placeGutter();

    // The old text while a replacement is under way, with its caret and where it was scrolled to.
    QPointer<QTextDocument> m_replaced;
    QTextCursor m_replacedCaret;
    QPoint m_replacedScroll;

    LineEndKeeper *m_lineEnds;
    ScriptRewriter *m_rewriter;
    std::unique_ptr<script::Vocabulary> m_vocabulary;
    ScriptLines *m_lines;
    ScriptColourer *m_colourer;
    ScriptCompleter *m_completer;
    LineNumberGutter *m_gutter;
    CalledLabelAnswer m_calledLabelAnswer;
    ElsewhereLabelAnswer m_elsewhereLabelAnswer;
    // The long lines whose layouts keep their glyphs, and the document they are in.
    QList<QTextBlock> m_glyphsKept;
    QPointer<QTextDocument> m_glyphsKeptIn;
};
