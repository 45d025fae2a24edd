#pragma once
// The 服务端目录 window: the server folder of the open script, or one the user chooses (the last
// eight are offered again); the scripts last opened or saved; the tree of the folder's scripts and
// lists with the NPC and map of each script and a filter as you type; find in every file of the
// folder. It stays open beside the main window; what it opens goes through the main window's file
// actions, which ask to save changes first.

#include <QDialog>
#include <QTimer>

#include <memory>

namespace script {
class ServerFolderIndex;
struct FolderSnapshot;
}

class FolderSearchPanel;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStandardItemModel;
class QTreeView;
class ServerFolderFilter;
class ServerFolderIndexes;

class ServerFolderWindow : public QDialog
{
    Q_OBJECT
public:
    ServerFolderWindow(QWidget *mainWindow, ServerFolderIndexes &indexes);

    // Shows the window with the server folder that holds `scriptPath` (when it lies in one), else
    // the folder shown last.
    void open(const QString &scriptPath);
    // Shows `folder` (absolute), reading it first when it has not been read.
    void showFolder(const QString &folder);
    void refreshRecentScripts();
    QString folder() const { return m_folder; }

signals:
    // The user chose a script (absolute path) to open, at `line` when it is not 0.
    void openRequested(const QString &path, int line);

protected:
    void hideEvent(QHideEvent *event) override;

private:
    void chooseFolder();
    void showIndex();
    void showReading();
    void filter(const QString &text);
    void refreshFolderList();

    ServerFolderIndexes &m_indexes;
    QString m_folder;
    std::shared_ptr<script::ServerFolderIndex> m_index;
    std::shared_ptr<const script::FolderSnapshot> m_shown; // what the tree shows
    QComboBox *m_folders;
    QPushButton *m_stopReading;
    QListWidget *m_recent;
    QLineEdit *m_filter;
    QTreeView *m_tree;
    QStandardItemModel *m_model;
    ServerFolderFilter *m_proxy;
    FolderSearchPanel *m_search;
    QLabel *m_state;
    QTimer m_readingShown;
    bool m_placed = false;
};
