#include "app/commandline.h"

#include "app/catalogueexport.h"
#include "app/commandexport.h"
#include "platform/console.h"
#include "script/checkcommand.h"

#include <QCommandLineParser>
#include <QCoreApplication>

CommandLine parseCommandLine(const QCoreApplication &app, const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("燧川脚本编辑器: an editor for game-server NPC and quest scripts."));
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption versionOption = parser.addVersionOption();
    const QCommandLineOption serverOption(QStringLiteral("server"),
                                          QStringLiteral("Update server and web site (scheme and host), e.g. http://www.example.com."),
                                          QStringLiteral("URL"));
    parser.addOption(serverOption);
    const QCommandLineOption exportOption(QStringLiteral("export-catalogue"),
                                          QStringLiteral("Write every insertable text (category windows and keyword buttons) as JSON to standard output."));
    parser.addOption(exportOption);
    const QCommandLineOption commandsOption(
        QStringLiteral("export-commands"),
        QStringLiteral("Write the command reference (every script command word with its forms, "
                       "explanation and example) as JSON to standard output."));
    parser.addOption(commandsOption);
    const QCommandLineOption checkOption(QStringLiteral("check"),
                                         QStringLiteral("Check the script files and server folders given (every .txt under a folder) "
                                                        "without opening a window: prints path:line: message for each fault and a "
                                                        "count; exits 1 when it found faults, 2 when a path could not be read."));
    parser.addOption(checkOption);
    parser.addPositionalArgument(QStringLiteral("script"),
                                 QStringLiteral("A script file to open; with --check, the files and folders to check."),
                                 QStringLiteral("[script | PATH...]"));

    CommandLine result;
    if (!parser.parse(arguments)) {
        writeText(StandardStream::Error, parser.errorText() + u'\n');
        return {false, 2, {}};
    }
    if (parser.isSet(helpOption)) {
        writeText(StandardStream::Output, parser.helpText());
        return {false, 0, {}};
    }
    if (parser.isSet(versionOption)) {
        writeText(StandardStream::Output, app.applicationName() + u' ' + app.applicationVersion() + u'\n');
        return {false, 0, {}};
    }
    // A pipe that closes early or a full disk must not pass for a complete export.
    const auto exportDocument = [](const QByteArray &json, const QString &what) -> CommandLine {
        QString reason;
        if (!writeBytes(StandardStream::Output, json, &reason)) {
            writeText(StandardStream::Error,
                      QStringLiteral("The %1 could not be written to standard output: %2\n").arg(what, reason));
            return {false, 1, {}};
        }
        return {false, 0, {}};
    };
    if (parser.isSet(exportOption))
        return exportDocument(catalogueJson(), QStringLiteral("catalogue"));
    if (parser.isSet(commandsOption))
        return exportDocument(commandReferenceJson(), QStringLiteral("command reference"));
    if (parser.isSet(checkOption)) {
        const QStringList paths = parser.positionalArguments();
        if (paths.isEmpty()) {
            writeText(StandardStream::Error,
                      u"--check 后面要写出至少一个脚本文件或服务端文件夹，例如：--check Envir\n");
            return {false, 2, {}};
        }
        const auto printTo = [](StandardStream stream) {
            return [stream](const QString &text) {
                QString reason;
                const bool written = text.isEmpty() ? flushStream(stream, &reason) : writeText(stream, text, &reason);
                return written ? QString() : reason;
            };
        };
        return {false, script::runCheckCommand(paths, printTo(StandardStream::Output), printTo(StandardStream::Error)), {}};
    }
    if (parser.isSet(serverOption)) {
        const QString address = parser.value(serverOption);
        const QString problem = baseAddressProblem(address);
        if (!problem.isEmpty()) {
            writeText(StandardStream::Error,
                      QStringLiteral("--server 的地址 %1 不能用：%2。\n"
                                     "服务器地址只能有 http 或 https、主机名和端口，例如 http://www.example.com:8080\n")
                          .arg(address, problem));
            return {false, 2, {}};
        }
        const Site site = Site::fromBaseAddress(address);
        result.site = site;
    }
    const QStringList positional = parser.positionalArguments();
    if (positional.size() > 1) {
        writeText(StandardStream::Error, u"Only one script can be opened.\n");
        return {false, 2, {}};
    }
    if (!positional.isEmpty())
        result.scriptPath = positional.constFirst();
    return result;
}
