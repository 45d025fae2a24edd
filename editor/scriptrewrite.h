#pragma once
// Changes of the script box's text too large for the box's own editing to make and undo in good
// time: "replace all" with very many matches, typing over or deleting most of a long script,
// pasting a long one. The box's document would add, remove and record every line one by one (on a
// 50 MB script: seconds to make, more to undo, with the program frozen). Instead the new text is
// built in a fresh document piece by piece, as a long open builds it, with the progress window and
// 取消 after about a second; one undo step holds the text it replaced, and undoing or redoing
// builds that text the same way.
//
// What an undo brings back is the text, its line ends and where the caret stood; the steps made
// before the large change are not kept with it.

#include <QObject>
#include <QString>

class ScriptBox;
class QTextDocument;

class ScriptRewriter : public QObject
{
    Q_OBJECT
public:
    explicit ScriptRewriter(ScriptBox &box);

    // Makes `text` (line ends as written: "\r\n", "\n" or "\r"; capitals made small here) the box's
    // text as one undo step, the caret at `caret` (a position in the new document). `title` names
    // the change in the progress window. False when the user cancelled: the box is as it was.
    bool rewrite(const QString &text, int caret, const QString &title);

private:
    friend class RewriteStep;
    // Undoes (or redoes) `step`: builds its text and leaves a step that turns back to this one.
    void turn(class RewriteStep &step, bool undoing);
    bool build(const QString &text, const QString &title);
    void watchSaves(QTextDocument *document);

    ScriptBox &m_box;
    int m_saves = 0; // times a document of ours became unmodified: saved, most likely
};
