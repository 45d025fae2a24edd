#include "editor/windowbutton.h"

#include <QPushButton>

QPushButton *windowButton(const QString &name, const QString &text, QWidget *parent)
{
    auto *made = new QPushButton(text, parent);
    made->setObjectName(name);
    made->setAutoDefault(false);
    return made;
}

QPushButton *windowButton(const QString &text, QWidget *parent)
{
    return windowButton(text, text, parent);
}
