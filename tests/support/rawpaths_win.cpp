#include "rawpaths.h"

// Windows names are UTF-16, and its paths have limits of their own: nothing here applies.
bool makeFolderAtBytes(const QByteArray &)
{
    return false;
}
bool writeFileAtBytes(const QByteArray &, const QByteArray &)
{
    return false;
}
QByteArray readFileAtBytes(const QByteArray &)
{
    return "<unreadable>";
}
bool enterFolderAtBytes(const QByteArray &)
{
    return false;
}
bool makeDeepFolders(const QString &, const QString &, int, const QByteArray &)
{
    return false;
}
bool removeDeepFolder(const QString &)
{
    return false;
}
