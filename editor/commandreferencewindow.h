#pragma once
// The 命令大全 window: every word of the command reference, grouped by conditions and actions and
// then by theme, a search box that finds words by their spelling or by words of their explanation,
// the whole entry of the chosen word, and a button that inserts the chosen form at the script
// box's caret. It stays open beside the main window and opens where the user last left it.

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTextBrowser;
class QTreeWidget;
class QTreeWidgetItem;
class ScriptBox;

class CommandReferenceWindow : public QDialog
{
    Q_OBJECT
public:
    CommandReferenceWindow(QWidget *mainWindow, ScriptBox &box);

    // Shows the window; with a word the reference knows, that word's entry is chosen (a word it
    // does not know is put in the search box).
    void open(const QString &word = {});

protected:
    void hideEvent(QHideEvent *event) override;

private:
    void fillList();
    void filter(const QString &query);
    void showEntry(QTreeWidgetItem *item);
    bool choose(const QString &word);
    void insertChosenForm();

    ScriptBox &m_box;
    QLineEdit *m_search;
    QTreeWidget *m_list;
    QTextBrowser *m_entry;
    QComboBox *m_forms;
    QPushButton *m_insert;
    bool m_placed = false;
};
