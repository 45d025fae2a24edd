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

// The user's registry key on Windows, a file under ~/.config elsewhere. The format is QSettings' default
// one, which is the system's own unless a program changes it (the tests keep theirs in a folder apart).
QSettings store()
{
    return QSettings(QSettings::defaultFormat(), QSettings::UserScope, kOrganisation, kApplication);
}

// `item` first in the list under `key`, once, and no more than `most` items.
void putFirst(const QString &key, const QString &item, int most)
{
    QSettings settings = store();
    QStringList items = settings.value(key).toStringList();
    items.removeAll(item);
    items.prepend(item);
    settings.setValue(key, items.mid(0, most));
}

} // namespace

namespace editorsettings {

bool colouring()
{
    return store().value(kColouring, true).toBool();
}

void setColouring(bool on)
{
    store().setValue(kColouring, on);
}

} // namespace editorsettings

namespace editorsettings {

QByteArray referenceWindowPlace()
{
    return store().value(kReferencePlace).toByteArray();
}

void setReferenceWindowPlace(const QByteArray &place)
{
    store().setValue(kReferencePlace, place);
}

} // namespace editorsettings

namespace editorsettings {

QStringList recentScripts()
{
    return store().value(kRecentScriptsKey).toStringList().mid(0, kRecentScripts);
}

void rememberScript(const QString &path)
{
    putFirst(kRecentScriptsKey, path, kRecentScripts);
}

QStringList recentFolders()
{
    return store().value(kRecentFoldersKey).toStringList().mid(0, kRecentFolders);
}

void rememberFolder(const QString &folder)
{
    putFirst(kRecentFoldersKey, folder, kRecentFolders);
}

QByteArray serverFolderWindowPlace()
{
    return store().value(kServerFolderPlace).toByteArray();
}

void setServerFolderWindowPlace(const QByteArray &place)
{
    store().setValue(kServerFolderPlace, place);
}

} // namespace editorsettings
