#include "toolrun.h"

#include <QProcess>
#include <QProcessEnvironment>

ToolRun runWithoutDisplay(const QString &program, const QStringList &arguments, const QString &outputFile)
{
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    tool.setProcessEnvironment(environment);
    if (!outputFile.isEmpty())
        tool.setStandardOutputFile(outputFile);
    tool.start(program, arguments);
    ToolRun run;
    run.ended = tool.waitForFinished(30000) && tool.exitStatus() == QProcess::NormalExit;
    run.exitCode = tool.exitCode();
    run.output = tool.readAllStandardOutput();
    run.errors = tool.readAllStandardError();
    return run;
}
