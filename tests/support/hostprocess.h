#pragma once
// Programs of the Linux machine that runs the tests (nginx, vsftpd, mount, openssl), started for a
// test. A test program built for Linux starts them itself. One built for Windows runs under Wine,
// where it cannot start a Linux program: there the host helper (hosthelper.cpp), which the test
// command runs beside it, starts them on its behalf.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

class HostProcess
{
public:
    HostProcess();
    ~HostProcess(); // kills the program if it still runs
    HostProcess(const HostProcess &) = delete;
    HostProcess &operator=(const HostProcess &) = delete;

    // Starts `program`, its output and error channels merged; false with errorString() when it did
    // not start.
    bool start(const QString &program, const QStringList &arguments);
    bool isRunning();
    // Waits up to `milliseconds` for the program to end; true when it has ended.
    bool waitForFinished(int milliseconds);
    int exitCode(); // once it has ended; -1 when it crashed
    QByteArray readAll(); // output not read yet
    void terminate();
    void kill();
    // Kills every process the program started, and theirs, but not the program itself.
    void killDescendants();
    QString errorString() const { return m_error; }

    struct Private;

private:
    std::unique_ptr<Private> d;
    QString m_error;
};

// True in a Windows test program that runs under Wine, where a few things differ from Windows itself.
bool runningUnderWine();

// The path under which the host's programs see the local file `path` (Wine maps its drives to
// folders of the host; on Linux it is `path` itself).
QString hostPath(const QString &path);
// The local path of the host's file `hostFile`, such as "/dev/full".
QString localPathOfHostFile(const QString &hostFile);

// The host program `name` on the PATH or in the system folders a user's PATH often lacks
// (/usr/sbin, /sbin); empty when it is not installed.
QString findHostProgram(const QString &name);
bool hostUserIsRoot();

struct HostRun {
    bool started = false;
    int exitCode = -1;
    QString output; // output and errors, or why it did not start or end
    bool ok() const { return started && exitCode == 0; }
};
// Runs `program` to its end, waiting at most `timeoutMs`.
HostRun runHostProgram(const QString &program, const QStringList &arguments, int timeoutMs = 60000);
