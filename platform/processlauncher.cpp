#include "platform/processlauncher.h"

#include "platform/runnable.h"

#include <QFileInfo>
#include <QProcess>

bool launchProgram(const QString &path, QString *error)
{
    const QFileInfo info(path);
    if (!info.isFile()) {
        if (error)
            *error = QStringLiteral("文件不存在");
        return false;
    }
    if (!makeRunnable(path)) {
        if (error)
            *error = QStringLiteral("无法把文件设为可执行");
        return false;
    }
    qint64 pid = 0;
    if (!QProcess::startDetached(info.absoluteFilePath(), {}, info.absolutePath(), &pid)) {
        if (error)
            *error = QStringLiteral("系统无法启动这个程序");
        return false;
    }
    return true;
}
