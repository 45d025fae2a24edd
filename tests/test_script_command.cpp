// The checker's command-line runner, through the function the program calls for --check: what it
// prints on each stream and the exit codes, with real files and folders.
#include "platform/gbkcodec.h"
#include "script/checkcommand.h"

#include "hostprocess.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

bool writeGbk(const QString &path, const QString &text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    const QByteArray bytes = gbk::encode(text);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

struct Run {
    int exitCode;
    QStringList out; // lines
    QStringList err;
};

Run run(const QStringList &paths)
{
    QString out;
    QString err;
    const int exitCode = script::runCheckCommand(
        paths, [&out](const QString &text) { out += text; }, [&err](const QString &text) { err += text; });
    return {exitCode, out.split(u'\n', Qt::SkipEmptyParts), err.split(u'\n', Qt::SkipEmptyParts)};
}

} // namespace

class TestScriptCommand : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void faultsOfFilesAndFolders();
    void noFaultExitsZero();
    void unreadablePathsExitTwoAndTheRestIsChecked();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestScriptCommand::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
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
    const QStringList expected{
        file + ":2: 链接的标签 @b 没有定义",
        folder + "/Market_Def/a.txt:4: goto 的标签 @nowhere 没有定义",
        folder + "/Npc_Def/b.txt:3: #elseact 前面没有 #if，它后面的内容永远不会执行",
        "共发现 3 个问题（检查了 3 个文件）",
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

void TestScriptCommand::unreadablePathsExitTwoAndTheRestIsChecked()
{
    // A path that does not exist, and in the folder a file that points nowhere: both hold for root
    // too, whom permissions would not stop.
    const QString missing = m_dir->filePath(QStringLiteral("没有.txt"));
    const QString folder = m_dir->filePath(QStringLiteral("Envir"));
    QVERIFY(writeGbk(folder + "/a.txt", "[@main]\n#act\ngoto @nowhere\n"));
    // Not on Windows: QFile::link makes a shortcut there, a file that reads (and Wine leaves the host's
    // dangling links out of its folder listings).
    const bool danglingLink = !runningUnderWine();
    if (danglingLink)
        QVERIFY(QFile::link(m_dir->filePath(QStringLiteral("gone.txt")), folder + "/b.txt"));

    const Run result = run({missing, folder});
    QCOMPARE(result.exitCode, 2);
    QCOMPARE(result.err.size(), danglingLink ? 2 : 1);
    QVERIFY2(result.err[0].startsWith("无法读取 " + missing + "："), qPrintable(result.err[0]));
    if (danglingLink)
        QVERIFY2(result.err[1].startsWith("无法读取 " + folder + "/b.txt："), qPrintable(result.err[1]));
    QCOMPARE(result.out, QStringList({folder + "/a.txt:3: goto 的标签 @nowhere 没有定义", "共发现 1 个问题（检查了 1 个文件）"}));
}

QTEST_GUILESS_MAIN(TestScriptCommand)
#include "test_script_command.moc"
