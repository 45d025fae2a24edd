#include "exfatmount.h"

#include "hostprocess.h"

#include <QFile>

ExfatMount::ExfatMount(qint64 sizeBytes)
{
    if (!m_image.isValid() || !m_dir.isValid()) {
        m_reason = QStringLiteral("no temporary folder");
        return;
    }
    const QString image = m_image.filePath(QStringLiteral("exfat.img"));
    QFile file(image);
    if (!file.open(QIODevice::WriteOnly) || !file.resize(sizeBytes)) {
        m_reason = file.errorString();
        return;
    }
    file.close();
    QString device;
    if (!run(QStringLiteral("mkfs.exfat"), {hostPath(image)})
        || !run(QStringLiteral("losetup"), {QStringLiteral("--find"), QStringLiteral("--show"), hostPath(image)}, &device))
        return;
    m_device = device;
    m_mounted = run(QStringLiteral("mount.exfat-fuse"), {m_device, hostPath(m_dir.path())});
}

ExfatMount::~ExfatMount()
{
    if (m_mounted)
        run(QStringLiteral("umount"), {hostPath(m_dir.path())});
    if (!m_device.isEmpty())
        run(QStringLiteral("losetup"), {QStringLiteral("--detach"), m_device});
}

bool ExfatMount::run(const QString &program, const QStringList &arguments, QString *output)
{
    // mkfs.exfat, losetup and mount.exfat-fuse live in the system folders a user's PATH may lack.
    const QString path = findHostProgram(program);
    if (path.isEmpty()) {
        m_reason = program + QStringLiteral(" is not installed");
        return false;
    }
    const HostRun done = runHostProgram(path, arguments, 10000);
    if (!done.ok()) {
        m_reason = QStringLiteral("%1: %2").arg(program, done.output);
        return false;
    }
    if (output)
        *output = done.output;
    return true;
}
