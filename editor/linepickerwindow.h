#pragma once
// A window listing lines of the script to go to: the labels the script defines, or the faults the
// checker found. Modal like the program's other windows; choosing an entry (double click, Enter or
// "转到") closes it and returns that entry's line.

#include <QList>
#include <QString>

class QWidget;

struct LineEntry {
    int line; // 1-based
    QString text;
    QString filtered = {}; // what the filter looks in, when not the whole text (a label's name)
};

struct LinePickerLayout {
    QString title;
    QString heading;       // above the list
    bool filterable;       // a field above the list keeps only the entries holding what is typed (any case)
};

// Returns the line chosen, 0 when the window was closed without choosing.
int pickLine(QWidget *mainWindow, const LinePickerLayout &layout, const QList<LineEntry> &entries);
