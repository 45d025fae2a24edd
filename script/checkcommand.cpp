#include "script/checkcommand.h"

#include "script/checker.h"
#include "script/scriptfile.h"

#include <QElapsedTimer>
#include <QFileInfo>

namespace script {
namespace {

void print(FILE *stream, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    std::fwrite(utf8.constData(), 1, size_t(utf8.size()), stream);
}

void printFaults(FILE *out, const QString &path, const QList<Fault> &faults)
{
    for (const Fault &fault : faults)
        print(out, QStringLiteral("%1:%2: %3\n").arg(path).arg(fault.line).arg(fault.message));
}

QString inFolder(const QString &folder, const QString &relative)
{
    return folder.endsWith(u'/') ? folder + relative : folder + u'/' + relative;
}

// Prints how far a long check has come, at most once a second and only after the first second.
class ProgressLine
{
public:
    explicit ProgressLine(FILE *err) : m_err(err) { m_clock.start(); }

    void show(int done, int total)
    {
        const qint64 elapsed = m_clock.elapsed();
        if (elapsed < 1000 || elapsed - m_lastShown < 1000)
            return;
        m_lastShown = elapsed;
        print(m_err, QStringLiteral("已读取 %1/%2 个文件…\n").arg(done).arg(total));
        std::fflush(m_err);
    }

private:
    FILE *m_err;
    QElapsedTimer m_clock;
    qint64 m_lastShown = 0;
};

} // namespace

int runCheckCommand(const QStringList &paths, FILE *out, FILE *err)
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
                print(err, QStringLiteral("无法读取 %1：%2\n").arg(inFolder(path, file.path), file.reason));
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
            print(err, QStringLiteral("无法读取 %1：%2\n").arg(path, reason));
            unreadable = true;
            continue;
        }
        const QList<Fault> found = checkScript(file.text, path);
        printFaults(out, path, found);
        faults += int(found.size());
        ++files;
    }
    print(out, QStringLiteral("共发现 %1 个问题（检查了 %2 个文件）\n").arg(faults).arg(files));
    std::fflush(out);
    std::fflush(err);
    if (unreadable)
        return 2;
    return faults > 0 ? 1 : 0;
}

} // namespace script
