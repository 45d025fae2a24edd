#pragma once
// Where a window that stays open beside the main window first shows: right of the main window where
// the screen has room, else as far right as it fits.

class QWidget;

// Moves `window` beside the main window that is its parent's window.
void placeBesideMainWindow(QWidget *window);
