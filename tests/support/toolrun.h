#pragma once
// The editor run as a command-line tool, as from a shell on a machine with no display: its exit
// code and what it wrote.

#include <QByteArray>
#include <QString>
#include <QStringList>

struct ToolRun {
    bool ended = false; // within half a minute, of itself
    int exitCode = -1;
    QByteArray output; // empty when it went to outputFile
    QByteArray errors;
};

// `outputFile` empty: the output comes back through a pipe.
ToolRun runWithoutDisplay(const QString &program, const QStringList &arguments, const QString &outputFile = {});
