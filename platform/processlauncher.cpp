#include "platform/processlauncher.h"

#include "platform/runnable.h"

#include <QFileInfo>
#include <QProcess>

bool launchProgram(const QString &path, QString *error)
{
    const QFileInfo info(path);
    if (!info.isFile()) {
        if (error)
            *error = QStringLiteral("%1 does not exist").arg(path);
        return false;
    }
    if (!makeRunnable(path)) {
        if (error)
            *error = QStringLiteral("%1 cannot be made executable").arg(path);
        return false;
    }
    qint64 pid = 0;
    if (!QProcess::startDetached(info.absoluteFilePath(), {}, info.absolutePath(), &pid)) {
        if (error)
            *error = QStringLiteral("%1 cannot be started").arg(path);
        return false;
    }
    return true;
}
