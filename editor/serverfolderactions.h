#pragma once
// What the 编辑 menu does with the server folder around the script: the 服务端目录 window, the
// scripts last opened or saved, and the jump to a label that another file of the folder defines.
// Every script it opens replaces the one in the box only after asking to save changes, as 打开 does.

#include <QObject>
#include <QPointer>

#include "editor/serverfolderwindow.h"

class BackgroundWork;
class ScriptBox;
class ScriptFileActions;
class ServerFolderIndexes;
class QWidget;

class ServerFolderActions : public QObject
{
    Q_OBJECT
public:
    ServerFolderActions(QWidget *window, ScriptBox *scriptBox, ScriptFileActions *files);

    void openWindow();
    ServerFolderIndexes *indexes() const { return m_indexes; }

    // Opens the script at `path` in the box, asking to save changes first, at `line` when not 0.
    // The script already in the box is only moved to that line.
    bool openScript(const QString &path, int line = 0);

    // Where the label `label`, which the open script neither defines nor takes in with #call, is
    // defined in the other files of its server folder: with one file, that file is opened at the
    // label (asking first); otherwise what to say. The folder is read first if it has not been.
    QString jumpElsewhere(const QString &label);

private:
    // The index of `folder`, read first (with a progress window after a second) when it has not been.
    std::shared_ptr<script::ServerFolderIndex> indexOf(const QString &folder);

    QWidget *m_mainWindow;
    ScriptBox *m_scriptBox;
    ScriptFileActions *m_files;
    ServerFolderIndexes *m_indexes;
    BackgroundWork *m_background;
    QPointer<ServerFolderWindow> m_window;
};
