#pragma once
// Find in the folder, the right half of the 服务端目录 window: a text searched in every file of the
// server folder on a thread of its own, with progress and 取消, while the window stays usable; the
// results (file, line, the line with the match marked) listed as they are found. Choosing one asks
// the window to open that file at that line.

#include "script/checkprogress.h"
#include "script/serverfoldersearch.h"

#include <QTimer>
#include <QWidget>

#include <memory>
#include <mutex>
#include <vector>

namespace script {
class ServerFolderIndex;
}

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class ThreadWork;

class FolderSearchPanel : public QWidget
{
    Q_OBJECT
public:
    explicit FolderSearchPanel(QWidget *parent);

    // The folder searched from now on (nullptr: none yet); a search still running is given up.
    void setIndex(std::shared_ptr<script::ServerFolderIndex> index);
    void search();
    void cancel();
    // Puts the caret in the text to find, its text selected.
    void focusText();

signals:
    void resultChosen(const QString &path, int line); // path relative to the folder

private:
    // What the search thread hands over.
    struct Found {
        std::mutex mutex;
        std::vector<script::FileMatches> files;
        script::FolderSearch search;
    };
    void takeFound();
    void showProgress();
    void finish(const QString &needle);

    QLineEdit *m_text;
    QPushButton *m_find;
    QPushButton *m_cancel;
    QProgressBar *m_bar;
    QLabel *m_state;
    QTreeWidget *m_results;
    ThreadWork *m_work;
    QTimer m_look;
    std::shared_ptr<script::ServerFolderIndex> m_index;
    std::shared_ptr<Found> m_found;
    std::shared_ptr<script::CheckProgress> m_progress;
};
