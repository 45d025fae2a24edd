#include "platform/runnable.h"

#include <QFile>

// Whoever may read the file may run it, as for a program installed by hand.
bool makeRunnable(const QString &path)
{
    QFile::Permissions permissions = QFile::permissions(path);
    if (permissions & QFile::ReadOwner) permissions |= QFile::ExeOwner | QFile::ExeUser;
    if (permissions & QFile::ReadGroup) permissions |= QFile::ExeGroup;
    if (permissions & QFile::ReadOther) permissions |= QFile::ExeOther;
    return QFile::setPermissions(path, permissions);
}
