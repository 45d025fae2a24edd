#include "script/checkcommand.h"

#include "platform/folderlisting.h"
#include "platform/gbkcodec.h"
#include "script/checker.h"
#include "script/checkprogress.h"
#include "script/faultmessages.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace script {
namespace {

constexpr qint64 kMegabyte = 1 << 20;

QString text(const char16_t *table)
{
    return QString::fromUtf16(table);
}

// `line` with its control characters, and the bytes of names that are neither UTF-8 nor GBK, as
// "\xHH": a newline in a file name must not start a line of its own.
QString printable(const QString &line)
{
    QString shown;
    shown.reserve(line.size());
    for (const QChar c : line) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7F && u < 0xA0))
            shown += QStringLiteral("\\x%1").arg(int(u), 2, 16, QLatin1Char('0'));
        else if (gbk::isEscape(u))
            shown += QStringLiteral("\\x%1").arg(int(u - gbk::kEscapeBase), 2, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    return shown;
}

QString inFolder(const QString &folder, const QString &relative)
{
    return folder.endsWith(u'/') ? folder + relative : folder + u'/' + relative;
}

// The two streams of the report: standard error shared with the progress line's thread, standard
// output given up at its first failure.
class Report
{
public:
    Report(const Print &out, const Print &err) : m_out(out), m_err(err) {}

    void out(const QString &line)
    {
        if (m_outFailure.isEmpty())
            m_outFailure = m_out(printable(line) + u'\n');
    }
    void err(const QString &line)
    {
        const std::lock_guard lock(m_errMutex);
        m_err(printable(line) + u'\n');
    }
    // Why standard output could not take the report, once what waits is handed on; empty when it did.
    QString outFailure()
    {
        if (m_outFailure.isEmpty())
            m_outFailure = m_out({});
        return m_outFailure;
    }
    bool outFailed() const { return !m_outFailure.isEmpty(); }

private:
    const Print &m_out;
    const Print &m_err;
    QString m_outFailure;
    std::mutex m_errMutex;
};

// Says how far the check has come, once a second after the first, from a thread of its own: a
// single large file takes seconds in one step.
class ProgressLine
{
public:
    ProgressLine(const CheckProgress &progress, Report &report, std::chrono::milliseconds every)
        : m_progress(progress), m_report(report), m_every(every), m_thread([this] { run(); })
    {}
    ~ProgressLine() { stop(); }

    void stop()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    void run()
    {
        std::unique_lock lock(m_mutex);
        while (!m_wake.wait_for(lock, m_every, [this] { return m_done; }))
            m_report.err(describe(m_progress.state()));
    }

    static QString describe(const CheckProgress::State &state)
    {
        QString line = QStringLiteral("已检查 %1/%2 个文件").arg(state.filesDone).arg(state.files);
        if (state.fileBytes >= kMegabyte) {
            const qint64 size = state.fileBytes / kMegabyte;
            line += state.fileRead < state.fileBytes
                ? QStringLiteral("，正在读取 %1（%2/%3 MB）").arg(state.file).arg(state.fileRead / kMegabyte).arg(size)
                : QStringLiteral("，正在检查 %1（%2 MB）").arg(state.file).arg(size);
        }
        return line + u'…';
    }

    const CheckProgress &m_progress;
    Report &m_report;
    const std::chrono::milliseconds m_every;
    std::mutex m_mutex; // guards m_done
    std::condition_variable m_wake;
    bool m_done = false;
    std::thread m_thread;
};

void printFaults(Report &report, const QString &path, const QList<Fault> &faults, NeverLoaded neverLoaded = NeverLoaded::No)
{
    const QString mark = neverLoadedMark(neverLoaded);
    for (const Fault &fault : faults)
        report.out(QStringLiteral("%1:%2: %3%4").arg(path).arg(fault.line).arg(fault.message, mark));
}

void printUnreadable(Report &report, const QList<UnreadableFile> &unreadable)
{
    for (const UnreadableFile &file : unreadable)
        report.err(text(messages::kUnreadable).arg(file.path, file.reason));
}

} // namespace

int runCheckCommand(const QStringList &paths, const Print &out, const Print &err,
                    std::chrono::milliseconds progressEvery)
{
    Report report(out, err);
    CheckProgress progress;
    ProgressLine progressLine(progress, report, progressEvery);
    int faults = 0;
    int files = 0;
    int referencesLeftOut = 0;
    int neverLoaded = 0; // faults in files the server never loads
    bool unreadable = false;
    for (const QString &path : paths) {
        if (report.outFailed())
            break;
        if (entryKind(path) == EntryKind::Folder) {
            const FolderCheck check = checkFolder(path, &progress);
            printUnreadable(report, check.unreadable);
            for (const FileFaults &file : check.files)
                printFaults(report, inFolder(path, file.path), file.faults, file.neverLoaded);
            unreadable = unreadable || !check.unreadable.isEmpty();
            referencesLeftOut += check.referencesLeftOut;
            faults += check.faultCount();
            neverLoaded += check.neverLoadedFaultCount();
            files += check.filesRead;
            continue;
        }
        const ScriptCheck check = checkFile(path, &progress);
        printUnreadable(report, check.unreadable);
        printFaults(report, path, check.faults);
        unreadable = unreadable || !check.unreadable.isEmpty();
        referencesLeftOut += check.referencesLeftOut;
        faults += int(check.faults.size());
        files += check.textRead ? 1 : 0;
    }
    progressLine.stop();
    if (referencesLeftOut > 0)
        report.err(text(messages::kReferencesLeftOut).arg(referencesLeftOut));
    QString summary = QStringLiteral("共发现 %1 个问题（检查了 %2 个文件）").arg(faults).arg(files);
    if (neverLoaded > 0)
        summary += QStringLiteral("，其中 %1 个在服务端不会加载的文件里").arg(neverLoaded);
    report.out(summary);
    const QString outFailure = report.outFailure();
    if (!outFailure.isEmpty()) {
        report.err(QStringLiteral("检查结果没能写完：%1").arg(outFailure));
        return 2;
    }
    if (unreadable || referencesLeftOut > 0)
        return 2;
    return faults > 0 ? 1 : 0;
}

} // namespace script
