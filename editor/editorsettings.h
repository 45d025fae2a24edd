#pragma once
// The user's own choices for what the editor adds to the script box, remembered between runs
// (QSettings: a file under ~/.config on Linux, the registry on Windows). Nothing else of the
// program's behaviour is read from there.

#include <QByteArray>
#include <QStringList>

namespace editorsettings {

bool colouring(); // on unless the user turned it off
void setColouring(bool on);

// Where the 命令大全 window was left (QWidget::saveGeometry); empty before it was first closed.
QByteArray referenceWindowPlace();
void setReferenceWindowPlace(const QByteArray &place);

// The scripts last opened or saved and the server folders last shown, the newest first.
inline constexpr int kRecentScripts = 10;
inline constexpr int kRecentFolders = 8;
QStringList recentScripts();
void rememberScript(const QString &path);
QStringList recentFolders();
void rememberFolder(const QString &folder);

// Where the 服务端目录 window was left; empty before it was first closed.
QByteArray serverFolderWindowPlace();
void setServerFolderWindowPlace(const QByteArray &place);

} // namespace editorsettings
