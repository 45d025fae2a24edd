#pragma once
// The push buttons of the windows that stay open beside the main window: named for the tests and
// for accessibility, and never the window's default button, so Return in a text field of the
// window does what that field means, not what the first button does.

#include <QString>

class QPushButton;
class QWidget;

QPushButton *windowButton(const QString &name, const QString &text, QWidget *parent);
// A button named by its own text.
QPushButton *windowButton(const QString &text, QWidget *parent);
