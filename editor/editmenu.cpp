#include "editor/editmenu.h"

#include "core/tabletext.h"

#include <QMenu>
#include <QMenuBar>

QMenu *addEditMenu(QMenuBar *bar, EditActions *actions, bool colouringOn)
{
    QMenu *menu = bar->addMenu(QStringLiteral("编辑"));
    for (const EditMenuItem &item : kEditMenuItems) {
        if (item.startsGroup)
            menu->addSeparator();
        QAction *action = menu->addAction(fromTable(item.text));
        action->setShortcut(QKeySequence(fromTable(item.shortcut)));
        QObject::connect(action, &QAction::triggered, actions, item.act);
    }
    menu->addSeparator();
    QAction *colouring = menu->addAction(fromTable(kColouringItem));
    colouring->setCheckable(true);
    colouring->setChecked(colouringOn);
    QObject::connect(colouring, &QAction::toggled, actions, &EditActions::setColouring);
    return menu;
}
