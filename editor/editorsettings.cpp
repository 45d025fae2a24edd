#include "editor/editorsettings.h"

#include <QSettings>

namespace {

const QString kOrganisation = QStringLiteral("suichuan");
const QString kApplication = QStringLiteral("suichuan-editor");
const QString kColouring = QStringLiteral("script-box/colours");
const QString kReferencePlace = QStringLiteral("command-reference/place");
const QString kRecentScriptsKey = QStringLiteral("recent/scripts");
const QString kRecentFoldersKey = QStringLiteral("recent/server-folders");
const QString kServerFolderPlace = QStringLiteral("server-folder/place");

// `item` first in the list under `key`, once, and no more than `most` items.
void putFirst(const QString &key, const QString &item, int most)
{
    QSettings settings(kOrganisation, kApplication);
    QStringList items = settings.value(key).toStringList();
    items.removeAll(item);
    items.prepend(item);
    settings.setValue(key, items.mid(0, most));
}

} // namespace

namespace editorsettings {

bool colouring()
{
    return QSettings(kOrganisation, kApplication).value(kColouring, true).toBool();
}

void setColouring(bool on)
{
    QSettings(kOrganisation, kApplication).setValue(kColouring, on);
}

} // namespace editorsettings

namespace editorsettings {

QByteArray referenceWindowPlace()
{
    return QSettings(kOrganisation, kApplication).value(kReferencePlace).toByteArray();
}

void setReferenceWindowPlace(const QByteArray &place)
{
    QSettings(kOrganisation, kApplication).setValue(kReferencePlace, place);
}

} // namespace editorsettings

namespace editorsettings {

QStringList recentScripts()
{
    return QSettings(kOrganisation, kApplication).value(kRecentScriptsKey).toStringList().mid(0, kRecentScripts);
}

void rememberScript(const QString &path)
{
    putFirst(kRecentScriptsKey, path, kRecentScripts);
}

QStringList recentFolders()
{
    return QSettings(kOrganisation, kApplication).value(kRecentFoldersKey).toStringList().mid(0, kRecentFolders);
}

void rememberFolder(const QString &folder)
{
    putFirst(kRecentFoldersKey, folder, kRecentFolders);
}

QByteArray serverFolderWindowPlace()
{
    return QSettings(kOrganisation, kApplication).value(kServerFolderPlace).toByteArray();
}

void setServerFolderWindowPlace(const QByteArray &place)
{
    QSettings(kOrganisation, kApplication).setValue(kServerFolderPlace, place);
}

} // namespace editorsettings
