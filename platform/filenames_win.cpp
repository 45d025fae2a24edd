#include "platform/filenames.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

// Windows keeps names as UTF-16, which Qt takes as they are.

QStringList commandLineArguments(int, char **)
{
    return QCoreApplication::arguments();
}

QString absoluteFilePath(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}
