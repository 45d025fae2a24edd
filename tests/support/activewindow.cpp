#include "activewindow.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

bool makeActive(QWidget *window)
{
    window->activateWindow();
    return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
}
