#include "hostprocess.h"

HostRun runHostProgram(const QString &program, const QStringList &arguments, int timeoutMs)
{
    HostRun run;
    HostProcess process;
    if (!process.start(program, arguments)) {
        run.output = process.errorString();
        return run;
    }
    run.started = true;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        run.output = QStringLiteral("%1 did not end within %2 ms").arg(program).arg(timeoutMs);
        return run;
    }
    run.exitCode = process.exitCode();
    run.output = QString::fromLocal8Bit(process.readAll()).trimmed();
    return run;
}
