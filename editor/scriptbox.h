#pragma once
// The script box: holds the script being written. Besides turning capitals into small letters it
// remembers each line's own line end ("\r\n", "\n" or "\r") so that a script saved unchanged is
// written back byte for byte; Enter and every inserted text make "\r\n".

#include "editor/lowercasebox.h"

#include <QPoint>
#include <QPointer>
#include <QTextCursor>

class QTextBlock;
class QTextDocument;
struct ScriptPiece;

class ScriptBox : public LowerCaseBox
{
    Q_OBJECT
public:
    explicit ScriptBox(QWidget *parent = nullptr);

    // The whole text with every line's own line end; what a save writes.
    QString scriptText() const;
    // Replaces the whole text, keeping the line ends it holds; the undo history is emptied.
    void setScriptText(QString text);

    // Replacing the whole text piece by piece, for a script too long to set at once with the program
    // still answering: the new text grows in a document of its own, shown as it grows. Finishing
    // keeps it (as setScriptText would have left it); abandoning brings back the old text, its
    // caret and its undo history untouched. Each piece but the last ends in a line end.
    void beginReplacement();
    void appendToReplacement(const ScriptPiece &piece);
    void finishReplacement();
    void abandonReplacement();
    bool isReplacing() const { return m_replaced != nullptr; }

    // The text T becomes T + "\r\n" + keyword; the view and the caret go back to the start.
    void appendKeywordLine(QStringView keyword);
    // Appends at the very end without touching the rest: the caret stands after the snippet, the
    // snippet is in view, nothing selected is replaced, and the undo history is emptied.
    void appendSnippet(QStringView snippet);

private:
    void keepLineEndsAcrossEdit(int position, int charsRemoved, int charsAdded);
    void watchLineEnds(QTextDocument *doc);
    void applyLineEnds(QTextBlock first, const ScriptPiece &piece);

    // The old text while a replacement is under way, with its caret and where it was scrolled to.
    QPointer<QTextDocument> m_replaced;
    QTextCursor m_replacedCaret;
    QPoint m_replacedScroll;
};
