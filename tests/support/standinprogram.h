#pragma once
// The new program that an update test serves: once started, it writes the path it was started as
// into the file `marker`. A shell script on Linux; on Windows a small .exe (standin_win.cpp) that
// finds the marker's path at the end of its own file.

#include <QByteArray>
#include <QString>

// The program's bytes; empty when the Windows stand-in was not built.
QByteArray standInProgram(const QString &marker);
