#include "tmpfsmount.h"

#include "hostprocess.h"

namespace {
QString mount(const QStringList &args)
{
    const HostRun run = runHostProgram(QStringLiteral("mount"), args, 10000);
    return run.ok() ? QString() : run.output;
}
} // namespace

TmpfsMount::TmpfsMount(qint64 sizeBytes, Mode mode)
{
    if (!m_dir.isValid()) {
        m_reason = QStringLiteral("no temporary folder");
        return;
    }
    QString options = QStringLiteral("size=%1").arg(sizeBytes);
    if (mode == Mode::ReadOnly)
        options += QStringLiteral(",ro");
    m_reason = mount({QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"), options,
                      QStringLiteral("tmpfs"), hostPath(m_dir.path())});
    m_mounted = m_reason.isEmpty();
}

bool TmpfsMount::remountReadOnly()
{
    m_reason = mount({QStringLiteral("-o"), QStringLiteral("remount,ro"), hostPath(m_dir.path())});
    return m_reason.isEmpty();
}

TmpfsMount::~TmpfsMount()
{
    if (m_mounted)
        runHostProgram(QStringLiteral("umount"), {QStringLiteral("-l"), hostPath(m_dir.path())});
}
