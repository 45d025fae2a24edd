#pragma once
// The command line: --server URL, --help, --version, --export-catalogue, --export-commands,
// --check PATH..., and an optional script to open.

#include "core/site.h"

#include <QString>

class QCoreApplication;

struct CommandLine {
    bool ok = true;          // false: a message was printed and the program ends with `exitCode`
    int exitCode = 0;
    QString scriptPath;      // a script given as argument, opened as if chosen in the open dialog
    Site site = defaultSite(); // --server, or the compiled-in site
};

// Reads --server and the script from `arguments` (commandLineArguments()); handles --help,
// --version, --export-catalogue, --export-commands and --check by printing and asking to end.
CommandLine parseCommandLine(const QCoreApplication &app, const QStringList &arguments);
