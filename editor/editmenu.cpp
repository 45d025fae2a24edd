#include "editor/editmenu.h"

#include "core/tabletext.h"
#include "editor/encodingchoice.h"

#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

namespace {

void addEncodingMenu(QMenu *menu, EncodingChoice *encodings)
{
    QMenu *submenu = menu->addMenu(fromTable(kEncodingMenu));
    auto *group = new QActionGroup(submenu);
    for (const ScriptEncoding encoding : kScriptEncodings) {
        QAction *action = submenu->addAction(encodingName(encoding));
        action->setCheckable(true);
        action->setChecked(encoding == encodings->current());
        group->addAction(action);
        QObject::connect(action, &QAction::triggered, encodings,
                         [encodings, encoding] { encodings->choose(encoding); });
    }
    QObject::connect(encodings, &EncodingChoice::encodingShown, group, [group](ScriptEncoding shown) {
        const QList<QAction *> items = group->actions();
        for (qsizetype i = 0; i < items.size(); ++i)
            items[i]->setChecked(kScriptEncodings[std::size_t(i)] == shown);
    });
}

} // namespace

QMenu *addEditMenu(QMenuBar *bar, EditActions *actions, bool colouringOn, EncodingChoice *encodings)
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
    addEncodingMenu(menu, encodings);
    return menu;
}
