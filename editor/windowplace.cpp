#include "editor/windowplace.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>

void placeBesideMainWindow(QWidget *window)
{
    const QWidget *mainWindow = window->parentWidget()->window();
    const QRect main = mainWindow->frameGeometry();
    const QScreen *screen = mainWindow->screen();
    const QRect room = screen ? screen->availableGeometry() : main;
    const int left = std::clamp(main.right() + 8, room.left(), std::max(room.left(), room.right() - window->width()));
    const int top = std::clamp(main.top(), room.top(), std::max(room.top(), room.bottom() - window->height()));
    window->move(left, top);
}
