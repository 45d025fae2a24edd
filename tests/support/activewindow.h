#pragma once
// Makes a window the active one and waits until Qt says so. A menu shortcut pressed in a window that
// is not active does nothing, and under Wine a window becomes active a moment after it is asked to.
// QTest::qWaitForWindowActive is not enough there: it can see the window active while
// QApplication::activeWindow(), which shortcuts go by, is still empty.

class QWidget;

// False when the window has not become active within QTest's usual wait.
bool makeActive(QWidget *window);
