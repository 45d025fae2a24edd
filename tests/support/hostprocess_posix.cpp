#include "hostprocess.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace {

// The processes whose parent is `parent`, from /proc.
QList<qint64> childrenOf(qint64 parent)
{
    QList<qint64> children;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        // "pid (name) state ppid ...": the name may hold blanks, so read after its closing bracket.
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields[1].toLongLong() == parent)
            children.append(pid);
    }
    return children;
}

} // namespace

struct HostProcess::Private {
    QProcess process;
};

HostProcess::HostProcess() : d(std::make_unique<Private>()) {}

HostProcess::~HostProcess()
{
    if (d->process.state() != QProcess::NotRunning) {
        d->process.kill();
        d->process.waitForFinished(3000);
    }
}

bool HostProcess::start(const QString &program, const QStringList &arguments)
{
    d->process.setProgram(program);
    d->process.setArguments(arguments);
    d->process.setProcessChannelMode(QProcess::MergedChannels);
    d->process.start();
    if (d->process.waitForStarted(5000))
        return true;
    m_error = QStringLiteral("%1: %2").arg(program, d->process.errorString());
    return false;
}

bool HostProcess::isRunning() { return d->process.state() == QProcess::Running; }

bool HostProcess::waitForFinished(int milliseconds)
{
    return d->process.state() == QProcess::NotRunning || d->process.waitForFinished(milliseconds);
}

int HostProcess::exitCode()
{
    return d->process.exitStatus() == QProcess::NormalExit ? d->process.exitCode() : -1;
}

QByteArray HostProcess::readAll() { return d->process.readAll(); }

void HostProcess::terminate() { d->process.terminate(); }

void HostProcess::kill() { d->process.kill(); }

void HostProcess::killDescendants()
{
    if (d->process.state() != QProcess::Running)
        return;
    QList<qint64> descendants = childrenOf(d->process.processId());
    for (qsizetype i = 0; i < descendants.size(); ++i)
        descendants.append(childrenOf(descendants[i]));
    for (const qint64 pid : descendants)
        ::kill(pid_t(pid), SIGKILL);
}

bool runningUnderWine() { return false; }

QString hostPath(const QString &path) { return path; }

QString localPathOfHostFile(const QString &hostFile) { return hostFile; }

QString findHostProgram(const QString &name)
{
    const QString inPath = QStandardPaths::findExecutable(name);
    if (!inPath.isEmpty())
        return inPath;
    return QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
}

bool hostUserIsRoot() { return ::geteuid() == 0; }
