// suichuan-editor --check through the real program, with no display: what it prints on each stream,
// its exit codes, names and paths in Chinese on the command line, and progress on a long check.
#include "platform/gbkcodec.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

bool writeGbk(const QString &path, const QString &text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    const QByteArray bytes = gbk::encode(text);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

struct Run {
    int exitCode = -1;
    QStringList out;
    QStringList err;
    qint64 elapsedMs = 0;
};

Run check(const QStringList &paths)
{
    QProcess editor;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    editor.setProcessEnvironment(environment);
    QElapsedTimer clock;
    clock.start();
    editor.start(QStringLiteral(SUICHUAN_EDITOR_BINARY), QStringList{QStringLiteral("--check")} + paths);
    Run run;
    if (!editor.waitForFinished(120000) || editor.exitStatus() != QProcess::NormalExit)
        return run;
    run.elapsedMs = clock.elapsed();
    run.exitCode = editor.exitCode();
    run.out = QString::fromUtf8(editor.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    run.err = QString::fromUtf8(editor.readAllStandardError()).split(u'\n', Qt::SkipEmptyParts);
    return run;
}

} // namespace

class TestCheckCli : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void aServerFolderWithFaults();
    void aScriptWithoutFaults();
    void unreadablePathsAreNamedAndTheRestIsChecked();
    void noPathIsAnError();
    void aLongCheckShowsProgress();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestCheckCli::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestCheckCli::aServerFolderWithFaults()
{
    // A link across files resolves within the folder; a jump to nowhere and an #elseact without
    // #if do not; a drop list is data.
    const QString folder = m_dir->filePath(QStringLiteral("服务端/Envir"));
    QVERIFY(writeGbk(folder + "/Market_Def/比奇/仓库.txt", "[@main]\r\n<去/@取回>\r\n#act\r\ngoto @不存在\r\n"));
    QVERIFY(writeGbk(folder + "/Npc_Def/取回.txt", "[@取回]\n#act\n#elseact\n"));
    QVERIFY(writeGbk(folder + "/MonItems/鸡.txt", "1/2 鸡肉\n"));
    const Run run = check({folder});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, (QStringList{folder + "/Market_Def/比奇/仓库.txt:4: goto 的标签 @不存在 没有定义",
                                   folder + "/Npc_Def/取回.txt:3: #elseact 前面没有 #if，它后面的内容永远不会执行",
                                   "共发现 2 个问题（检查了 3 个文件）"}));
    QCOMPARE(run.err, QStringList{});
}

void TestCheckCli::aScriptWithoutFaults()
{
    const QString script = m_dir->filePath(QStringLiteral("好脚本.txt"));
    QVERIFY(writeGbk(script, "[@main]\r\n<离开/@exit>\r\n"));
    const Run run = check({script});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QStringList{"共发现 0 个问题（检查了 1 个文件）"});
    QCOMPARE(run.err, QStringList{});
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{QStringLiteral("好脚本.txt")}); // nothing written
}

void TestCheckCli::unreadablePathsAreNamedAndTheRestIsChecked()
{
    const QString missing = m_dir->filePath(QStringLiteral("没有这个.txt"));
    const QString script = m_dir->filePath(QStringLiteral("a.txt"));
    QVERIFY(writeGbk(script, "[@main]\n<去/@b>\n"));
    const Run run = check({missing, script});
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.err, QStringList{"无法读取 " + missing + "：文件不存在"});
    QCOMPARE(run.out, (QStringList{script + ":2: 链接的标签 @b 没有定义", "共发现 1 个问题（检查了 1 个文件）"}));
}

void TestCheckCli::noPathIsAnError()
{
    const Run run = check({});
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QStringList{});
    QVERIFY2(run.err.value(0).contains(QStringLiteral("--check needs")), qPrintable(run.err.join(u'|')));
}

void TestCheckCli::aLongCheckShowsProgress()
{
    // Six thousand scripts; whether the check takes longer than a second depends on the machine,
    // so what is asked depends on how long it took.
    const QString folder = m_dir->filePath(QStringLiteral("Envir"));
    for (int i = 0; i < 6000; ++i)
        QVERIFY(writeGbk(QStringLiteral("%1/Market_Def/%2/npc%3.txt").arg(folder).arg(i / 100).arg(i),
                         QStringLiteral("[@main]\r\n<去/@a%1>\r\n[@a%1]\r\n#if\r\ncheckgold > 1\r\n#act\r\ntake 金币 1\r\n").arg(i)));
    const Run run = check({folder});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QStringList{"共发现 0 个问题（检查了 6000 个文件）"});
    for (const QString &line : run.err)
        QVERIFY2(line.startsWith(QStringLiteral("已读取 ")) && line.endsWith(QStringLiteral("/6000 个文件…")), qPrintable(line));
    if (run.elapsedMs > 1500)
        QVERIFY2(!run.err.isEmpty(), qPrintable(QStringLiteral("%1 ms without progress").arg(run.elapsedMs)));
    if (run.elapsedMs < 900)
        QCOMPARE(run.err, QStringList{});
}

QTEST_GUILESS_MAIN(TestCheckCli)
#include "test_check_cli.moc"
