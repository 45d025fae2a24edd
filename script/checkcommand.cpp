#include "script/checkcommand.h"

#include "script/checker.h"
#include "script/scriptfile.h"

#include <QElapsedTimer>
#include <QFileInfo>

namespace script {
namespace {

void printFaults(const Print &out, const QString &path, const QList<Fault> &faults)
{
    for (const Fault &fault : faults)
        out(QStringLiteral("%1:%2: %3\n").arg(path).arg(fault.line).arg(fault.message));
}

QString inFolder(const QString &folder, const QString &relative)
{
    return folder.endsWith(u'/') ? folder + relative : folder + u'/' + relative;
}

// Prints how far a long check has come, at most once a second and only after the first second.
class ProgressLine
{
public:
    explicit ProgressLine(const Print &err) : m_err(err) { m_clock.start(); }

    void show(int done, int total)
    {
        const qint64 elapsed = m_clock.elapsed();
        if (elapsed < 1000 || elapsed - m_lastShown < 1000)
            return;
        m_lastShown = elapsed;
        m_err(QStringLiteral("已读取 %1/%2 个文件…\n").arg(done).arg(total));
    }

private:
    const Print &m_err;
    QElapsedTimer m_clock;
    qint64 m_lastShown = 0;
};

} // namespace

int runCheckCommand(const QStringList &paths, const Print &out, const Print &err)
{
    int faults = 0;
    int files = 0;
    bool unreadable = false;
    ProgressLine progress(err);
    for (const QString &path : paths) {
        const QFileInfo info(path);
        if (info.isDir()) {
            const FolderCheck check =
                checkFolder(path, [&progress, files](int done, int total) { progress.show(files + done, files + total); });
            for (const UnreadableFile &file : check.unreadable)
                err(QStringLiteral("无法读取 %1：%2\n").arg(inFolder(path, file.path), file.reason));
            unreadable = unreadable || !check.unreadable.isEmpty();
            for (const FileFaults &file : check.files)
                printFaults(out, inFolder(path, file.path), file.faults);
            faults += check.faultCount();
            files += check.filesRead;
            continue;
        }
        const ScriptFileText file = readScriptFile(path);
        if (!file.ok) {
            const QString reason = info.exists() || info.isSymLink() ? file.error : QStringLiteral("文件不存在");
            err(QStringLiteral("无法读取 %1：%2\n").arg(path, reason));
            unreadable = true;
            continue;
        }
        const QList<Fault> found = checkScript(file.text, path);
        printFaults(out, path, found);
        faults += int(found.size());
        ++files;
    }
    out(QStringLiteral("共发现 %1 个问题（检查了 %2 个文件）\n").arg(faults).arg(files));
    if (unreadable)
        return 2;
    return faults > 0 ? 1 : 0;
}

} // namespace script
