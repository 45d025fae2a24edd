#include "editor/folderdialog.h"

#include "platform/filedialogs.h"
#include "script/serverfolder.h"

#include <QDir>
#include <QFileDialog>

QString askForServerFolder(QWidget *parent, const QString &title, const QString &start)
{
    QFileDialog dialog(parent, title, start);
    if (!systemFileDialogs())
        dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    // The dialog must not move the current folder, where an update lands.
    const QString currentDirectory = QDir::currentPath();
    const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    if (QDir::currentPath() != currentDirectory)
        QDir::setCurrent(currentDirectory);
    if (!chosen)
        return {};
    const QString picked = QDir::cleanPath(dialog.selectedFiles().constFirst());
    const QString server = script::serverFolderOf(picked);
    return server.isEmpty() ? picked : server;
}
