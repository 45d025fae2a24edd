#pragma once
// What a program file needs before it can be started: a downloaded file arrives without the
// executable bits on Linux; Windows runs any .exe.

#include <QString>

// Makes the file at `path` runnable; false when that failed.
bool makeRunnable(const QString &path);
