// suichuan-editor --check through the real program, with no display: what it prints on each stream,
// its exit codes, names and paths in Chinese on the command line (in GBK bytes too), kernel files
// and paths out of the server folder that must not hold it, a full disk, and progress on a long check.
#include "platform/gbkcodec.h"

#include "hostprocess.h"
#include "rawpaths.h"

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

// Runs the program with `arguments` (through `sh` when `shell` is set, for arguments in bytes that
// are not UTF-8); a program still running after `timeoutMs` is killed and the run is not ok.
Run runProgram(const QStringList &arguments, int timeoutMs = 120000, const QString &outputFile = {}, bool shell = false)
{
    QProcess editor;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    editor.setProcessEnvironment(environment);
    if (!outputFile.isEmpty())
        editor.setStandardOutputFile(outputFile);
    QElapsedTimer clock;
    clock.start();
    if (shell)
        editor.start(QStringLiteral("sh"), QStringList{QStringLiteral("-c"), arguments.join(u' ')});
    else
        editor.start(localPathOfHostFile(QStringLiteral(SUICHUAN_EDITOR_BINARY)), arguments);
    Run run;
    if (!editor.waitForFinished(timeoutMs) || editor.exitStatus() != QProcess::NormalExit)
        return run;
    run.elapsedMs = clock.elapsed();
    run.exitCode = editor.exitCode();
    run.out = QString::fromUtf8(editor.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    run.err = QString::fromUtf8(editor.readAllStandardError()).split(u'\n', Qt::SkipEmptyParts);
    return run;
}

Run check(const QStringList &paths) { return runProgram(QStringList{QStringLiteral("--check")} + paths); }

} // namespace

class TestCheckCli : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void aServerFolderWithFaults();
    void filesTheServerNeverLoadsComeLastMarked();
    void aScriptWithoutFaults();
    void unreadablePathsAreNamedAndTheRestIsChecked();
    void noPathIsAnError();
    void nothingHoldsTheCheck();
    void aReportToAFullDiskIsAFailure();
    void namesInGbkBytes();
    void aLongCheckShowsProgress();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestCheckCli::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestCheckCli::cleanup()
{
    removeDeepFolder(m_dir->path()); // QDir does not see names in GBK bytes
}

void TestCheckCli::filesTheServerNeverLoadsComeLastMarked()
{
    // Merchant.txt names 屠夫 and nothing #calls the others: the old copy and the merchant no list
    // names have their faults printed after the others, marked.
    const QString folder = m_dir->filePath(QStringLiteral("Envir"));
    QVERIFY(writeGbk(folder + "/Merchant.txt", "比奇城/屠夫\t0\t9\t7\t屠夫\t0\t11\t0\t0\t0\t0\t0\t1\r\n"));
    QVERIFY(writeGbk(folder + "/Market_Def/比奇城/屠夫-0.txt", "[@main]\r\n<去/@没有>\r\n"));
    QVERIFY(writeGbk(folder + "/Market_Def/比奇城/屠夫-0 - 副本.txt", "[@main]\r\n[@main]\r\n"));
    QVERIFY(writeGbk(folder + "/Market_Def/比奇城/废弃-0.txt", "[@main]\r\n<去/@不存在>\r\n"));
    const Run run = check({folder});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, (QStringList{
                          folder + "/Market_Def/比奇城/屠夫-0.txt:2: 链接的标签 @没有 没有定义",
                          folder + "/Market_Def/比奇城/屠夫-0 - 副本.txt:2: 标签 @main 重复定义，第 1 行已定义过 "
                                   "[这是旧副本，服务端不会加载它]",
                          folder + "/Market_Def/比奇城/废弃-0.txt:2: 链接的标签 @不存在 没有定义 "
                                   "[服务端不会加载这个文件：没有列表用到它，也没有 #call 调用它]",
                          "共发现 3 个问题（检查了 4 个文件），其中 2 个在服务端不会加载的文件里"}));
}

void TestCheckCli::aServerFolderWithFaults()
{
    // A link to a label of the block a #call takes in resolves; a jump to nowhere and an #elseact
    // without #if do not; a drop list is data.
    const QString folder = m_dir->filePath(QStringLiteral("服务端/Envir"));
    QVERIFY(writeGbk(folder + "/Market_Def/比奇/仓库.txt",
                     "[@main]\r\n<去/@取回>\r\n#act\r\n#call [\\取回.txt] @仓库\r\ngoto @不存在\r\n"));
    QVERIFY(writeGbk(folder + "/QuestDiary/取回.txt", "[@仓库]\n{\n[@取回]\n#act\n#elseact\n}\n"));
    QVERIFY(writeGbk(folder + "/MonItems/鸡.txt", "1/2 鸡肉\n"));
    const Run run = check({folder});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, (QStringList{folder + "/Market_Def/比奇/仓库.txt:5: goto 的标签 @不存在 没有定义",
                                   folder + "/QuestDiary/取回.txt:5: #elseact 前面没有 #if，它后面的内容永远不会执行",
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
    QCOMPARE(run.err, QStringList{"无法读取 " + missing + "：文件或文件夹不存在"});
    QCOMPARE(run.out, (QStringList{script + ":2: 链接的标签 @b 没有定义", "共发现 1 个问题（检查了 1 个文件）"}));
}

void TestCheckCli::noPathIsAnError()
{
    const Run run = check({});
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QStringList{});
    QCOMPARE(run.err, QStringList{"--check 后面要写出至少一个脚本文件或服务端文件夹，例如：--check Envir"});
}

void TestCheckCli::nothingHoldsTheCheck()
{
    if (runningUnderWine())
        QSKIP("the host's /proc is no Windows file");
    // Reading /proc/kmsg waits for the kernel's next message, for ever; a #call may not leave the
    // server folder to reach it, nor /etc/passwd.
    const QString npc = m_dir->filePath(QStringLiteral("Envir/Market_Def/npc.txt"));
    QVERIFY(writeGbk(npc, "[@main]\n#act\n#CALL [\\..\\..\\..\\..\\..\\..\\..\\..\\proc\\kmsg] @root\n"
                          "#CALL [\\..\\..\\..\\..\\..\\..\\..\\..\\etc\\passwd] @root\n"));
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("Envir/QuestDiary")));
    const Run run = runProgram({QStringLiteral("--check"), QStringLiteral("/proc/kmsg"), npc}, 20000);
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.err, QStringList{"无法读取 /proc/kmsg：这是系统内核的虚拟文件（/proc、/sys 中的那种），不是普通文件"});
    QCOMPARE(run.out, (QStringList{npc + ":3: #call 的文件 \\..\\..\\..\\..\\..\\..\\..\\..\\proc\\kmsg 路径超出服务端目录",
                                   npc + ":4: #call 的文件 \\..\\..\\..\\..\\..\\..\\..\\..\\etc\\passwd 路径超出服务端目录",
                                   "共发现 2 个问题（检查了 1 个文件）"}));
}

void TestCheckCli::aReportToAFullDiskIsAFailure()
{
    const QString script = m_dir->filePath(QStringLiteral("a.txt"));
    QVERIFY(writeGbk(script, "[@main]\n<去/@b>\n"));
    const Run run = runProgram({QStringLiteral("--check"), script}, 120000, localPathOfHostFile(QStringLiteral("/dev/full")));
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.err, QStringList{"检查结果没能写完：磁盘空间不足"});
}

void TestCheckCli::namesInGbkBytes()
{
    if (runningUnderWine())
        QSKIP("Windows keeps names as UTF-16: no name is in GBK bytes");
    // A server folder unpacked from a Windows archive, named on the command line in its own bytes and
    // in the readable form the report shows.
    const QByteArray envir = QFile::encodeName(m_dir->filePath(QStringLiteral("Envir")));
    const QByteArray market = envir + '/' + gbk::encode(u"比奇");
    QVERIFY(makeFolderAtBytes(envir) && makeFolderAtBytes(market));
    QVERIFY(writeFileAtBytes(market + '/' + gbk::encode(u"仓库.txt"), "[@main]\n#act\ngoto @nowhere\n"));
    const QString readable = m_dir->filePath(QStringLiteral("Envir/比奇/仓库.txt"));
    const QStringList expected{readable + ":3: goto 的标签 @nowhere 没有定义", "共发现 1 个问题（检查了 1 个文件）"};
    // The shell's printf takes bytes as octal escapes.
    QString inBytes;
    for (const char c : market + '/' + gbk::encode(u"仓库.txt"))
        inBytes += QStringLiteral("\\%1").arg(int(static_cast<unsigned char>(c)), 3, 8, QLatin1Char('0'));
    for (const QString &argument : {QStringLiteral("\"$(printf '%1')\"").arg(inBytes), u'"' + readable + u'"'}) {
        const Run run = runProgram({QStringLiteral(SUICHUAN_EDITOR_BINARY), QStringLiteral("--check"), argument}, 120000, {}, true);
        QVERIFY2(run.err.isEmpty(), qPrintable(argument + u'|' + run.err.join(u'|')));
        QCOMPARE(run.out, expected);
        QCOMPARE(run.exitCode, 1);
    }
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
        QVERIFY2(line.startsWith(QStringLiteral("已检查 ")) && line.endsWith(QStringLiteral("/6000 个文件…")), qPrintable(line));
    if (run.elapsedMs > 1500)
        QVERIFY2(!run.err.isEmpty(), qPrintable(QStringLiteral("%1 ms without progress").arg(run.elapsedMs)));
    if (run.elapsedMs < 900)
        QCOMPARE(run.err, QStringList{});
}

QTEST_GUILESS_MAIN(TestCheckCli)
#include "test_check_cli.moc"
