#pragma once
// What the 编辑 menu does to the script box: find and replace, going to a line or a label, checking
// the script, and colours on or off.

#include "script/checker.h"

#include <QObject>
#include <QPointer>

#include "editor/commandreferencewindow.h"
#include "editor/findreplacewindow.h"

class BackgroundWork;
class QWidget;
class ScriptBox;
class ScriptFileActions;
class ServerFolderActions;

class EditActions : public QObject
{
    Q_OBJECT
public:
    EditActions(QWidget *window, ScriptBox *scriptBox, ScriptFileActions *files);

    void find();
    void replace();
    void findNext();
    void findPrevious();
    void goToLine();
    void listLabels();
    void goToLabelDefinition();
    // Checks the box's text, #call followed from the file's folder, on a thread of its own, and
    // lists what it found.
    void checkScript();
    // Checks the server folder of the open script (or one the user picks) on a thread of its own,
    // lists the faults by file, and opens the one chosen at its line, asking to save changes first.
    void checkServerFolder();
    // The faults checkScript finds, found on the calling thread (for measuring the check alone).
    QList<script::Fault> faults() const;
    void setColouring(bool on);
    // Opens the 命令大全 window at the entry of the word under the caret, if it has one.
    void commandReference();
    // Opens the 服务端目录 window at the server folder of the open script.
    void serverFolder();

    // The find and replace window once it has been opened; nullptr before.
    FindReplaceWindow *findWindow() const { return m_findWindow; }
    // The 命令大全 window once it has been opened; nullptr before.
    CommandReferenceWindow *referenceWindow() const { return m_referenceWindow; }
    ServerFolderActions *serverFolderActions() const { return m_serverFolder; }

private:
    FindReplaceWindow &findReplaceWindow();
    QString selectedWord() const;
    // What the checker says of a label that a #call line of the script takes in.
    QString whereCalledLabelIs(const QString &callPath, const QString &label);

    QWidget *m_window;
    ScriptBox *m_scriptBox;
    ScriptFileActions *m_files;
    QPointer<FindReplaceWindow> m_findWindow;
    QPointer<CommandReferenceWindow> m_referenceWindow;
    BackgroundWork *m_background;
    ServerFolderActions *m_serverFolder;
};
