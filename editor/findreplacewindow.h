#pragma once
// The find and replace window: stays open beside the main window while the user goes on editing.
// Opened for finding, it hides the replacement row; opened for replacing, it shows it.

#include "editor/scriptsearch.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class FindReplaceWindow : public QDialog
{
    Q_OBJECT
public:
    FindReplaceWindow(QWidget *mainWindow, ScriptBox &box);

    // Shows the window for finding or for replacing, with `text` to look for when it is not empty.
    void open(bool replacing, const QString &text);
    // Finds the next (or previous) match of what the window holds; opens the window when it holds
    // nothing yet.
    void findAgain(bool backward);

    QLineEdit *findField() const { return m_find; }

private:
    void placeBesideMainWindow();
    SearchRequest request() const;
    void report(ScriptSearch::Found found);
    void replaceOne();
    void replaceAll();

    ScriptSearch m_search;
    QLineEdit *m_find;
    QLineEdit *m_replacement;
    QLabel *m_replacementLabel;
    QCheckBox *m_wholeWords;
    QPushButton *m_replaceButton;
    QPushButton *m_replaceAllButton;
    QLabel *m_result;
    bool m_placed = false;
};
