#pragma once
// Keeps each line's own line end (a block's user state, see scriptpiece.h) right through every edit
// of the script box and through undo and redo.
//
// Qt gives the blocks an edit makes user state -1 and keeps the user state of the ones it leaves;
// undo and redo make blocks anew as well, so the line ends of lines an edit removed would come
// back as "\r\n". The keeper therefore holds a copy of every line's end, a byte a line, and for
// each undo step that removed or moved a "\n" or "\r" line end it notes the ends before and after,
// to put them back when the step is undone or redone.

#include <QObject>
#include <QPointer>
#include <QTextBlock>

#include <map>
#include <vector>

class QTextDocument;

class LineEndKeeper : public QObject
{
    Q_OBJECT
public:
    explicit LineEndKeeper(QObject *parent);

    // Keeps the line ends of `document` from now on, taking the ones its blocks hold now as right.
    void follow(QTextDocument *document);
    // While paused, changes are not followed (the box is setting the line ends itself); follow()
    // again afterwards.
    void pause();

private:
    struct Step {
        int firstLine;
        std::vector<qint8> before; // the line ends of the lines it replaced, from firstLine on
        std::vector<qint8> after;  // and of the lines it left there
    };

    void keepAcrossChange(int position, int charsRemoved, int charsAdded);
    void placeNewLines(QTextBlock first, QTextBlock last);
    void restore(int firstLine, const std::vector<qint8> &ends);
    void forgetSteps();

    QPointer<QTextDocument> m_document;
    bool m_paused = false;
    std::vector<qint8> m_ends;   // every line's end, by line
    std::map<int, Step> m_steps; // by the undo position after the step
    int m_undoPosition = 0;      // as availableUndoSteps() gave it after the last change
    bool m_stepAdded = false;    // Qt added an undo step since the last change
};
