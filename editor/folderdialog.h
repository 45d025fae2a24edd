#pragma once
// Asking the user for a server folder: Qt's own folder dialog on Linux, the system's on Windows.

#include <QString>

class QWidget;

// The server folder the user picks, starting at `start`: a script folder picked stands for the
// server folder above it. Empty when the user gave up.
QString askForServerFolder(QWidget *parent, const QString &title, const QString &start);
