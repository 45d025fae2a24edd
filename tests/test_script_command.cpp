// The checker's command-line runner, through the function the program calls for --check: what it
// prints on each stream and the exit codes, with real files and folders: ones that cannot be read,
// FIFOs, kernel files, names in GBK bytes and names with line breaks.
#include "platform/gbkcodec.h"
#include "script/checkcommand.h"

#include "hostprocess.h"
#include "permissionsapply.h"
#include "rawpaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <future>
#include <memory>
#include <thread>

namespace {

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

bool writeGbk(const QString &path, const QString &text) { return writeBytes(path, gbk::encode(text)); }

struct Run {
    int exitCode;
    QStringList out; // lines
    QStringList err;
};

// Runs the check on a thread of its own: a check that hangs (on a FIFO, a kernel file) ends the
// test program with a message instead of holding it for ever.
Run run(const QStringList &paths, const script::Print &out = {},
        std::chrono::milliseconds progressEvery = std::chrono::seconds(1))
{
    auto result = std::make_shared<std::promise<Run>>();
    std::future<Run> done = result->get_future();
    std::thread([paths, out, progressEvery, result] {
        QString outText;
        QString errText;
        const int exitCode = script::runCheckCommand(
            paths, out ? out : [&outText](const QString &text) { return outText += text, QString(); },
            [&errText](const QString &text) { return errText += text, QString(); }, progressEvery);
        result->set_value(
            {exitCode, outText.split(u'\n', Qt::SkipEmptyParts), errText.split(u'\n', Qt::SkipEmptyParts)});
    }).detach();
    if (done.wait_for(std::chrono::seconds(60)) != std::future_status::ready)
        qFatal("the check of %s still runs after 60 s: it hangs", qPrintable(paths.join(u' ')));
    return done.get();
}

} // namespace

class TestScriptCommand : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void faultsOfFilesAndFolders();
    void noFaultExitsZero();
    void whatCannotBeReadIsNamed_data();
    void whatCannotBeReadIsNamed();
    void namesArePrintedReadableAndWhole();
    void aReportThatCannotBeWrittenEndsTheCheck();
    void progressShowsWhileOneLargeFileIsChecked();

private:
    QString path(const QString &name) const { return m_dir->filePath(name); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestScriptCommand::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestScriptCommand::cleanup()
{
    // Folders too deep for QDir, and folders nobody may enter.
    QFile::setPermissions(path("Envir"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile::setPermissions(path("Envir/Npc_Def"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    removeDeepFolder(m_dir->path());
}

void TestScriptCommand::faultsOfFilesAndFolders()
{
    const QString folder = m_dir->filePath(QStringLiteral("Envir"));
    QVERIFY(writeGbk(folder + "/Market_Def/a.txt", "[@main]\n<去/@b>\n#act\ngoto @nowhere\n"));
    QVERIFY(writeGbk(folder + "/Npc_Def/b.txt", "[@b]\n#act\n#elseact\n"));
    const QString file = m_dir->filePath(QStringLiteral("single.txt"));
    QVERIFY(writeGbk(file, "[@main]\n<去/@b>\n"));

    const Run result = run({file, folder});
    QCOMPARE(result.exitCode, 1);
    // The merchant's link leads to another NPC's label, which the server does not look in.
    const QStringList expected{
        file + ":2: 链接的标签 @b 没有定义",
        folder + "/Market_Def/a.txt:2: 链接的标签 @b 不在执行它的 NPC 脚本里（含 #call 取来的段落），只有 Npc_Def/b.txt 定义了它",
        folder + "/Market_Def/a.txt:4: goto 的标签 @nowhere 没有定义",
        folder + "/Npc_Def/b.txt:3: #elseact 前面没有 #if，它后面的内容永远不会执行",
        "共发现 4 个问题（检查了 3 个文件）",
    };
    QCOMPARE(result.out, expected);
    QCOMPARE(result.err, QStringList());
}

void TestScriptCommand::noFaultExitsZero()
{
    const QString folder = m_dir->filePath(QStringLiteral("Envir/"));
    QVERIFY(writeGbk(folder + "Market_Def/a.txt", "[@main]\n<买/@buy> <离开/@exit>\n"));
    QVERIFY(writeGbk(folder + "MonItems/鸡.txt", "1/2 鸡肉\n"));
    const Run result = run({folder});
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.out, QStringList{"共发现 0 个问题（检查了 2 个文件）"});
    QCOMPARE(result.err, QStringList());
}

void TestScriptCommand::whatCannotBeReadIsNamed_data()
{
    // Envir/其他/a.txt, which lies in no folder of NPC scripts (so its labels are looked for anywhere
    // in the folder), jumps to @elsewhere, which Envir/Npc_Def/b.txt defines; each row spoils that
    // file or a folder its own way.
    QTest::addColumn<QString>("spoilt");    // how
    QTest::addColumn<QString>("named");     // what standard error names, in the test's folder
    QTest::addColumn<QString>("reason");    // part of why
    QTest::addColumn<int>("read");          // files read
    QTest::addColumn<bool>("jumpIsAFault"); // the label cannot be in what was not read
    QTest::addColumn<bool>("leftOut");      // the jump is left out: the label may be in what was not read
    QTest::newRow("a path that is not there") << "missing" << "没有.txt" << "文件或文件夹不存在" << 2 << false << false;
    QTest::newRow("a folder nobody may list") << "folder" << "Envir/Npc_Def" << "没有权限" << 1 << false << true;
    QTest::newRow("the server folder itself") << "top" << "Envir" << "没有权限" << 0 << false << false;
    QTest::newRow("a file nobody may read") << "file" << "Envir/Npc_Def/b.txt" << "没有权限" << 1 << false << true;
    QTest::newRow("a link to nowhere") << "dangling" << "Envir/Npc_Def/b.txt" << "文件或文件夹不存在" << 1 << false << true;
    // Opening a FIFO waits for a writer, and reading a kernel file may wait for ever.
    QTest::newRow("a FIFO") << "fifo" << "Envir/Npc_Def/b.txt" << "管道" << 1 << false << true;
    QTest::newRow("a link to a kernel file") << "kernel" << "Envir/Npc_Def/b.txt" << "内核的虚拟文件" << 1 << false << true;
    QTest::newRow("folders deeper than a path can reach") << "deep" << "" << "路径太长" << 1 << false << true;
    // A program named .txt defines no label: the jump is still a fault.
    QTest::newRow("not text") << "binary" << "Envir/Npc_Def/b.txt" << "不是文本文件" << 1 << true << false;
    // What follows a zero byte is not read; the zero byte itself is a fault of its file.
    QTest::newRow("a zero byte") << "zero" << "" << "" << 2 << false << true;
}

void TestScriptCommand::whatCannotBeReadIsNamed()
{
    QFETCH(QString, spoilt);
    QFETCH(QString, named);
    QFETCH(QString, reason);
    QFETCH(int, read);
    QFETCH(bool, jumpIsAFault);
    QFETCH(bool, leftOut);
    const QString envir = path("Envir");
    QVERIFY(writeGbk(envir + "/其他/a.txt", "[@main]\n#act\ngoto @elsewhere\n"));
    const QString b = envir + "/Npc_Def/b.txt";
    QVERIFY(writeGbk(b, "[@elsewhere]\n#act\nbreak\n"));
    QStringList paths{envir};
    PermissionsApply permissions;
    const bool permissionsRow = spoilt == u"folder" || spoilt == u"top" || spoilt == u"file";
    if (permissionsRow && !permissions.holds())
        QSKIP(qPrintable(permissions.whyNot()));
    const bool linuxRow = spoilt == u"dangling" || spoilt == u"kernel" || spoilt == u"deep";
    if (linuxRow && runningUnderWine())
        QSKIP("links and paths of the host's kind: Windows has neither");
    if (spoilt == u"missing") {
        paths.prepend(path(named));
    } else if (permissionsRow) {
        QVERIFY(QFile::setPermissions(path(named), {}));
    } else if (spoilt == u"dangling" || spoilt == u"kernel") {
        QVERIFY(QFile::remove(b));
        QVERIFY(QFile::link(spoilt == u"kernel" ? QStringLiteral("/proc/self/status") : path("gone.txt"), b));
    } else if (spoilt == u"fifo") {
        QVERIFY(QFile::remove(b));
        QVERIFY(runHostProgram(QStringLiteral("mkfifo"), {hostPath(b)}).ok());
    } else if (spoilt == u"deep") {
        // The label is defined in the deepest folder, whose path is longer than any the system takes;
        // the first folder that cannot be listed is named.
        QVERIFY(QFile::remove(b));
        const QString name(250, u'd');
        QVERIFY(makeDeepFolders(envir + "/Npc_Def", name, 20, "[@elsewhere]\n"));
        named = QStringLiteral("Envir/Npc_Def");
        while (path(named).toUtf8().size() < 4096)
            named += u'/' + name;
    } else if (spoilt == u"binary") {
        QFile program(QCoreApplication::applicationFilePath());
        QVERIFY(program.open(QIODevice::ReadOnly));
        QVERIFY(writeBytes(b, program.read(256 * 1024)));
    } else if (spoilt == u"zero") {
        QVERIFY(writeBytes(b, QByteArray("[@b]\n\0[@elsewhere]\n", 19)));
    }

    const Run result = run(paths);
    QCOMPARE(result.exitCode, 2);
    QStringList out;
    if (spoilt == u"zero")
        out << b + ":2: 第 6 个字节是零字节，后面的内容没有检查";
    if (jumpIsAFault)
        out << envir + "/其他/a.txt:3: goto 的标签 @elsewhere 没有定义";
    out << QStringLiteral("共发现 %1 个问题（检查了 %2 个文件）").arg(out.size()).arg(read);
    QCOMPARE(result.out, out);
    QCOMPARE(result.err.size(), qsizetype(!named.isEmpty()) + qsizetype(leftOut));
    if (!named.isEmpty()) {
        QVERIFY2(result.err[0].startsWith("无法读取 " + path(named) + "："), qPrintable(result.err[0]));
        QVERIFY2(result.err[0].contains(reason), qPrintable(result.err[0]));
    }
    if (leftOut)
        QCOMPARE(result.err.last(), "另有 1 处跳转或链接的标签没有找到定义，它们可能定义在没能读取的内容中，所以没有列出");
}

void TestScriptCommand::namesArePrintedReadableAndWhole()
{
    if (runningUnderWine())
        QSKIP("Windows keeps names as UTF-16: no name is in GBK bytes, and none holds a line break");
    // A server folder unpacked from a Windows archive: names in GBK bytes, read as GBK; beside them
    // a UTF-8 name that reads like one of them (that one shows its bytes then, so that the two stay
    // apart), a name that is neither, and one with a line break in it.
    const QByteArray envir = QFile::encodeName(path("Envir"));
    const QByteArray city = gbk::encode(u"城市");
    const QByteArray smith = gbk::encode(u"铁匠.txt");
    QVERIFY(makeFolderAtBytes(envir) && makeFolderAtBytes(envir + "/QuestDiary")
            && makeFolderAtBytes(envir + "/QuestDiary/" + city) && makeFolderAtBytes(envir + "/Market_Def"));
    QVERIFY(writeFileAtBytes(envir + "/QuestDiary/" + city + "/" + smith, "[@升级]\n{\n#act\nbreak\n}\n"));
    QVERIFY(writeFileAtBytes(envir + "/Market_Def/" + gbk::encode(u"仓库.txt"),
                             gbk::encode(u"[@main]\n#act\n#call [\\城市\\铁匠.txt] @升级\n#call [\\城市\\铁匠.txt] @降级\n")));
    QVERIFY(writeFileAtBytes(envir + "/Market_Def/" + QStringLiteral("铁匠.txt").toUtf8(), "[@main]\n#act\ngoto @a\n"));
    QVERIFY(writeFileAtBytes(envir + "/Market_Def/" + smith, "[@main]\n#act\ngoto @e\n"));
    QVERIFY(writeFileAtBytes(envir + "/Market_Def/\xff\xfe.txt", "[@main]\n#act\ngoto @b\n"));
    QVERIFY(writeFileAtBytes(envir + "/Market_Def/two\nlines.txt", "[@main]\n#act\ngoto @c\n"));

    QString smithBytes;
    for (const char c : smith.first(4))
        smithBytes += QStringLiteral("\\x%1").arg(int(static_cast<unsigned char>(c)), 2, 16, QLatin1Char('0'));
    const QString market = path("Envir/Market_Def/");
    const Run result = run({path("Envir")});
    QCOMPARE(result.err, QStringList());
    QCOMPARE(result.out, (QStringList{market + "two\\x0alines.txt:3: goto 的标签 @c 没有定义",
                                      market + "仓库.txt:4: #call 的文件 \\城市\\铁匠.txt 中没有标签 @降级",
                                      market + "铁匠.txt:3: goto 的标签 @a 没有定义",
                                      market + smithBytes + ".txt:3: goto 的标签 @e 没有定义",
                                      market + "\\xff\\xfe.txt:3: goto 的标签 @b 没有定义",
                                      "共发现 5 个问题（检查了 6 个文件）"}));
    QCOMPARE(result.exitCode, 1);
}

void TestScriptCommand::aReportThatCannotBeWrittenEndsTheCheck()
{
    for (int i = 0; i < 3; ++i)
        QVERIFY(writeGbk(path(QStringLiteral("%1.txt").arg(i)), "[@main]\n#act\ngoto @nowhere\n"));
    QStringList written;
    const Run result = run({path("0.txt"), path("1.txt"), path("2.txt")}, [&written](const QString &text) {
        written << text;
        return QStringLiteral("磁盘空间不足");
    });
    QCOMPARE(result.exitCode, 2);
    QCOMPARE(written.size(), 1); // nothing more after the first failure
    QCOMPARE(result.err, QStringList{"检查结果没能写完：磁盘空间不足"});
}

void TestScriptCommand::progressShowsWhileOneLargeFileIsChecked()
{
    // A single file is one long step; progress comes from the clock all the same. (Shown every few
    // milliseconds here, every second for the user.)
    const QString big = path("大脚本.txt");
    QVERIFY(writeGbk(big, QStringLiteral("[@main]\n#act\n") + QStringLiteral("take 金币 1 ; 一行脚本，好让文件变大\n").repeated(400000)));
    const Run result = run({big}, {}, std::chrono::milliseconds(5));
    QCOMPARE(result.exitCode, 0);
    // Each line says how far the check has come; while the file is read and checked, it names it.
    bool named = false;
    for (const QString &line : result.err) {
        QVERIFY2(line.startsWith(QStringLiteral("已检查 ")) && line.contains(QStringLiteral("/1 个文件")), qPrintable(line));
        named = named || (line.contains(big + QStringLiteral("（")) && line.endsWith(QStringLiteral(" MB）…")));
    }
    QVERIFY2(named, qPrintable(result.err.join(u'|')));
}

QTEST_GUILESS_MAIN(TestScriptCommand)
#include "test_script_command.moc"
