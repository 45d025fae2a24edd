// The script checker: small scripts with the faults they must yield and correct ones that must
// yield none, a server folder on disk with references across files and #call, #call paths that
// leave the server folder or lead to what cannot be read, zero bytes, and what is not text.
#include "platform/gbkcodec.h"
#include "script/checker.h"
#include "script/scriptfile.h"

#include "hostprocess.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace script;

namespace {

// "line text-in-message" for each fault, e.g. "3 @nowhere".
QStringList describe(const QList<Fault> &faults, const QStringList &expected)
{
    QStringList described;
    for (qsizetype i = 0; i < faults.size(); ++i) {
        const QString needle = i < expected.size() ? expected[i].section(u' ', 1) : QString();
        const QString shown = faults[i].message.contains(needle) ? needle : faults[i].message;
        described.append(QString::number(faults[i].line) + u' ' + shown);
    }
    return described;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

bool writeGbk(const QString &path, const QString &text) { return writeFile(path, gbk::encode(text)); }

// The bytes of a literal that holds zero bytes, all of them but the one that ends it.
template <qsizetype N>
QByteArray bytes(const char (&literal)[N])
{
    return QByteArray(literal, N - 1);
}

} // namespace

class TestScriptChecker : public QObject
{
    Q_OBJECT
private slots:
    void faultyScripts_data();
    void faultyScripts();
    void correctScripts_data();
    void correctScripts();
    void serverFolder();
    void singleFileFollowsCallIntoItsServerFolder();
    void folderOfDataListsOnly();
    void callsStayInsideTheServerFolder_data();
    void callsStayInsideTheServerFolder();
    void zeroByteEndsTheCheckOfItsFile();
    void textAndOtherBytes_data();
    void textAndOtherBytes();
};

void TestScriptChecker::faultyScripts_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("faults"); // "line text-the-message-holds"

    QTest::newRow("label twice, other capitals") << "[@main]\n#act\nbreak\n[@Shop]\n\n[@shop]\n" << QStringList{"6 @shop"};
    QTest::newRow("label twice in one #call block") << "[@a]\n{\n[@x]\n#act\nbreak\n[@X]\n}\n" << QStringList{"6 @X"};
    QTest::newRow("label again in one block of several") << "[@x]\n{\n[@x]\n}\n{\n[@x]\n[@X]\n}\n[@X]\n"
                                                         << QStringList{"7 @X", "9 @X"};
    QTest::newRow("#elseact without #if") << "[@main]\n#act\ngive 屠龙 1\n#elseact\nbreak\n" << QStringList{"4 #elseact"};
    QTest::newRow("#if of the label before does not count")
        << "[@a]\n#if\ncheckgold 1\n#act\nbreak\n[@b]\n#say\n你好\n#ELSESAY\n再见\n" << QStringList{"9 #elsesay"};
    QTest::newRow("goto nowhere") << "[@main]\n#act\ngoto @nowhere\n" << QStringList{"3 @nowhere"};
    QTest::newRow("goto a misspelt label") << "[@天下第一管理主页]\n#act\nGOTO @天下第一管理\n" << QStringList{"3 @天下第一管理"};
    QTest::newRow("delaygoto and delaycall nowhere")
        << "[@main]\n#act\nDELAYGOTO 2000 @庆典蛋糕\ndelaycall 1 @英雄\n" << QStringList{"3 @庆典蛋糕", "4 @英雄"};
    QTest::newRow("second link of a line") << "[@main]\n<好的/@join>  <离开/@exite>\\\n[@join]\n" << QStringList{"2 @exite"};
    QTest::newRow("link with a parameter") << "[@main]\n<确定/@ok,1>\n" << QStringList{"2 @ok"};
    QTest::newRow("link under #act") << "[@main]\n#act\n<关闭/@close>\n" << QStringList{"3 @close"};
    QTest::newRow("input link to no label") << "[@main]\n<输入/@@askname>\n" << QStringList{"2 @@askname"};
    // The message names the label as written, arguments and all; the name alone is looked up.
    QTest::newRow("goto with arguments nowhere")
        << "[@main]\n#act\nGOTO @回城(永恒主城,311,328)\n[@回城石]\n" << QStringList{"3 @回城(永恒主城,311,328) 没有定义"};
    QTest::newRow("link with arguments and markup nowhere")
        << "[@main]\n<买/@购买(青铜盾牌,1){FCOLOR=245}>\n" << QStringList{"2 @购买(青铜盾牌,1) 没有定义"};
    QTest::newRow("several faults in line order")
        << "[@main]\n#elsesay\n<去/@a>\n#act\ngoto @b\n[@main]\n" << QStringList{"2 #elsesay", "3 @a", "5 @b", "6 @main"};
}

void TestScriptChecker::faultyScripts()
{
    QFETCH(QString, script);
    QFETCH(QStringList, faults);
    QCOMPARE(describe(checkScript(script), faults), faults);
    // The same script with Windows line ends and capitals as the box would not show them.
    QString crlf = script;
    crlf.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    QCOMPARE(describe(checkScript(crlf), faults), faults);
}

void TestScriptChecker::correctScripts_data()
{
    QTest::addColumn<QString>("script");

    QTest::newRow("labels the server answers")
        << "[@main]\n<买/@buy> <卖/@SELL> <修/@s_repair> <仓库/@storage> <离开/@exit>\n<回/@main> <城门/@repairdoornow>\n"
           "<聘用/@hirearchernow3> <行会/@@buildguildnow>\n";
    QTest::newRow("numbers and names from variables")
        << "[@main]\n#act\ngoto @1\ngoto <$STR(S$返回)>\n<返回/@<$STR(S$返回)>>\ngoto @%s\n";
    QTest::newRow("input boxes") << "[@main]\n<输入/@@InPutString99> <数量/@@inputinteger1>\n[@InPutString99]\n";
    QTest::newRow("input label the script defines") << "[@main]\n<输入/@@ask>\n[@ask]\n";
    QTest::newRow("labels match ignoring capitals")
        << "[@Main]\n#IF\nchecklevel 10\n#ACT\nGOTO @2CJC\n[@2cjc]\n <继续/@NEXT>\n[@Next] TRUE\n";
    QTest::newRow("#or counts as #if") << "[@a]\n#OR\ncheckjob warrior\ncheckjob wizard\n#ELSEACT\nbreak\n";
    QTest::newRow("#if then #act then #elseact") << "[@a]\n#if\ncheckgold 1\n#act\ntake 金币 1\n#elseact\nbreak\n#elsesay\n没钱\n";
    QTest::newRow("#elseact before any label is not read") << "#elseact\n[@main]\n你好\n";
    QTest::newRow("jump to a #call label") << "[@main]\n#act\n#call [\\任务\\a.txt] @任务\ngoto @任务\n";
    QTest::newRow("a file calling itself") << "[@a]\n#act\n#CALL [\\b.txt] @c\n[@c]\n{\n#act\nbreak\n}\n";
    QTest::newRow("the same label in two #call blocks")
        << "[@a]\n{\n<返回/@返回>\n[@返回]\n#act\nbreak\n}\n[@b]\n{\n<返回/@返回>\n[@返回]\n#act\nbreak\n}\n";
    QTest::newRow("comments are not read") << "[@main]\n;goto @nowhere\n#act\n// goto @nowhere\ngoto @main ;返回 @nowhere\n";
    QTest::newRow("a label as a mov value") << "[@main]\n#act\nMOV S$返回 @沃玛装备\nGMEXECUTE 开始提问 @行会召唤令\n";
    QTest::newRow("goods twice") << "[@main]\n<买/@buy>\n[goods]\n屠龙 1 0\n[Goods]\n";
    QTest::newRow("merchant settings") << "(@buy @sell @repair @getnextpage)\n%100\n+40\n[@main]\n";
    QTest::newRow("data list with repeated names") << "[屠龙]\n黑铁矿石 1\n[屠龙]\n黑铁矿石 2\n";
    QTest::newRow("monster drop list") << "1/10 金币 500\n#CHILD 1/2 RANDOM\n(\n1/1 屠龙\n)\n";
    QTest::newRow("labels with arguments and markup")
        << "[@main]\n<ItemShow:35:0:153:37:1/@购买盾牌(铂金盾牌,6400000)>\n<&Text:金币:160:297/@70_金币{FCOLOR=245>\n"
           "<&Text/@70_金币{FCOLOR=245}>\n#act\nGOTO @回城石触发(永恒主城,311,328,10)\n"
           "delaygoto 100 @购买盾牌(<$STR(S1)>,(1,2))\n[@购买盾牌]\n[@70_金币]\n[@回城石触发]\n";
    QTest::newRow("empty") << "";
}

void TestScriptChecker::correctScripts()
{
    QFETCH(QString, script);
    const QList<Fault> faults = checkScript(script);
    QVERIFY2(faults.isEmpty(), qPrintable(QString::number(faults.value(0).line) + u' ' + faults.value(0).message));
}

void TestScriptChecker::serverFolder()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString envir = dir.filePath(QStringLiteral("Envir"));
    // A GBK merchant with #call (into a UTF-8 file) in other capitals and backslashes, a jump into
    // another file, a link to a label defined in a UTF-8 file, and three faults.
    QVERIFY(writeGbk(envir + "/Market_Def/比奇城/铁匠-0.txt",
                     "(@buy @sell)\n"
                     "[@main]\n"
                     "<升级/@升级> <会员/@会员中心> <离开/@exit>\n"
                     "[@升级]\n"
                     "#IF\n"
                     "#ACT\n"
                     "#CALL [\\城市商人\\铁匠.TXT] @铁匠升级\n"
                     "#call [\\\\城市商人\\..\\城市商人\\铁匠.txt] @没有这个\n"
                     "#CALL [城市商人\\不存在.txt] @铁匠升级\n"
                     "goto @公共返回\n"
                     "goto @哪里都没有\n"));
    // The #call target is UTF-8 with a byte-order mark.
    QVERIFY(writeFile(
        envir + "/QuestDiary/城市商人/铁匠.txt",
        "\xEF\xBB\xBF"
            + QStringLiteral("[@铁匠升级]\n{\n#IF\ncheckgold 100\n#ACT\ngoto @公共返回\n#ELSESAY\n钱不够\\\n}\n")
                  .toUtf8()));
    QVERIFY(writeGbk(envir + "/Npc_Def/公共.txt", "[@公共返回]\n#ACT\nbreak\n[@Dup]\n[@dup]\n"));
    QVERIFY(writeFile(envir + "/QuestDiary/会员.txt", QStringLiteral("[@会员中心]\n欢迎\\\n").toUtf8()));
    // Data lists: the same name twice and no label, never a fault.
    QVERIFY(writeGbk(envir + "/MonItems/鸡.txt", "1/2 鸡肉\n1/2 鸡肉\n"));
    QVERIFY(writeGbk(envir + "/MakeItem.txt", "[屠龙]\n黑铁矿石 1\n[屠龙]\n"));

    const FolderCheck check = checkFolder(envir);
    QCOMPARE(check.filesRead, 6);
    QVERIFY(check.unreadable.isEmpty());
    QCOMPARE(check.files.size(), 3);

    // The server looks a label up in the NPC's script and the blocks its #call lines take in: the
    // other NPC's label is no help, neither to the merchant nor to the block it calls.
    QCOMPARE(check.files[0].path, QStringLiteral("Market_Def/比奇城/铁匠-0.txt"));
    const QStringList merchant{"3 只有 QuestDiary/会员.txt", "8 @没有这个", "9 不存在.txt", "10 只有 Npc_Def/公共.txt",
                               "11 @哪里都没有"};
    QCOMPARE(describe(check.files[0].faults, merchant), merchant);
    QCOMPARE(check.files[1].path, QStringLiteral("Npc_Def/公共.txt"));
    const QStringList shared{"5 @dup"};
    QCOMPARE(describe(check.files[1].faults, shared), shared);
    QCOMPARE(check.files[2].path, QStringLiteral("QuestDiary/城市商人/铁匠.txt"));
    const QStringList called{"6 只有 Npc_Def/公共.txt"};
    QCOMPARE(describe(check.files[2].faults, called), called);
    QCOMPARE(check.faultCount(), 7);

    // Alone, the merchant's jumps to the other files' labels are faults too.
    QFile merchantFile(envir + "/Market_Def/比奇城/铁匠-0.txt");
    QVERIFY(merchantFile.open(QIODevice::ReadOnly));
    const QList<Fault> alone = checkScript(gbk::decode(merchantFile.readAll()));
    const QStringList aloneFaults{"3 @会员中心", "10 @公共返回", "11 @哪里都没有"};
    QCOMPARE(describe(alone, aloneFaults), aloneFaults);
}

void TestScriptChecker::singleFileFollowsCallIntoItsServerFolder()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString envir = dir.filePath(QStringLiteral("Mir200/Envir"));
    QVERIFY(writeGbk(envir + "/QuestDiary/a/b.txt", "[@B]\n{\n#act\nbreak\n}\n"));
    const QString script = QStringLiteral("[@main]\n#act\n#call [\\A\\B.txt] @b\n#call [\\a\\c.txt] @b\n#call [\\a\\b.txt] @c\n");
    const QStringList faults{"4 \\a\\c.txt", "5 @c"};
    // From a script beside QuestDiary and from one inside it: both are served by the same folder.
    QCOMPARE(describe(checkScript(script, envir + "/Market_Def/x.txt"), faults), faults);
    QCOMPARE(describe(checkScript(script, envir + "/QuestDiary/a/x.txt"), faults), faults);
    // Outside any server folder, where the server would look is unknown: #call is left alone.
    QVERIFY(checkScript(script, dir.filePath(QStringLiteral("x.txt"))).isEmpty());
    QVERIFY(checkScript(script).isEmpty());

    // A file under QuestDiary runs inside the scripts that #call it: its link back to their label
    // is no fault when its place is known, and still one in a text of unknown place.
    const QString called = QStringLiteral("[@b]\n{\n<返回/@游戏管理>\n}\n");
    QVERIFY(checkScript(called, envir + "/QuestDiary/a/b.txt").isEmpty());
    QCOMPARE(checkScript(called, envir + "/Market_Def/b.txt").size(), 1);
    QCOMPARE(checkScript(called).size(), 1);
}

void TestScriptChecker::folderOfDataListsOnly()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writeGbk(dir.filePath("Boxs/box.txt"), "[宝箱]\n屠龙 1\n[宝箱]\n"));
    QVERIFY(writeGbk(dir.filePath("AdminList.txt"), "*  GM  127.0.0.1\n"));
    QVERIFY(writeFile(dir.filePath("notes.doc"), "[@main]\n#elseact\n"));
    const FolderCheck check = checkFolder(dir.path());
    QCOMPARE(check.filesRead, 2);
    QVERIFY(check.files.isEmpty());
}

void TestScriptChecker::callsStayInsideTheServerFolder_data()
{
    QTest::addColumn<QString>("call");       // the path of "#call [path] @x" in Envir/Market_Def/npc.txt
    QTest::addColumn<QString>("fault");      // part of the fault; empty: none
    QTest::addColumn<QString>("unreadable"); // part of why the file could not be read; empty: it was
    QTest::newRow("up and out") << "\\..\\..\\..\\..\\..\\..\\etc\\passwd" << "#call 的文件 \\..\\..\\..\\..\\..\\..\\etc\\passwd 路径超出服务端目录" << "";
    QTest::newRow("a drive elsewhere") << "C:\\Windows\\win.ini" << "路径超出服务端目录" << "";
    QTest::newRow("up into the server folder") << "..\\Market_Def\\npc.txt" << "" << "";
    QTest::newRow("a detour that comes back in") << "..\\..\\Envir\\QuestDiary\\a.txt" << "" << "";
    QTest::newRow("a file that is not there") << "b.txt" << "#call 的文件 b.txt 不存在" << "";
    // Administrators link folders that servers share: a link inside is followed wherever it leads.
    QTest::newRow("a link to a folder outside") << "shared\\a.txt" << "" << "";
    // Only regular files are opened: a FIFO would wait for a writer, a kernel file for ever.
    QTest::newRow("a FIFO") << "fifo.txt" << "" << "管道";
    QTest::newRow("a link to a kernel file") << "kernel.txt" << "" << "内核的虚拟文件";
}

void TestScriptChecker::callsStayInsideTheServerFolder()
{
    QFETCH(QString, call);
    QFETCH(QString, fault);
    QFETCH(QString, unreadable);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString envir = dir.filePath(QStringLiteral("Envir"));
    const QByteArray labelX = "[@x]\n{\n#act\nbreak\n}\n";
    QVERIFY(writeFile(envir + "/QuestDiary/a.txt", labelX));
    QVERIFY(writeFile(envir + "/Market_Def/npc.txt", labelX));
    QVERIFY(writeFile(dir.filePath("elsewhere/a.txt"), labelX));
    const bool linkRow = call.startsWith(u"shared") || call == u"kernel.txt";
    if (linkRow && runningUnderWine())
        QSKIP("QFile::link makes a shortcut on Windows, not a link");
    if (linkRow) {
        QVERIFY(QFile::link(dir.filePath("elsewhere"), envir + "/QuestDiary/shared"));
        QVERIFY(QFile::link(QStringLiteral("/proc/self/status"), envir + "/QuestDiary/kernel.txt"));
    }
    const QString fifo = envir + "/QuestDiary/fifo.txt";
    QVERIFY(runHostProgram(QStringLiteral("mkfifo"), {hostPath(fifo)}).ok());
    // A writer that would feed the FIFO after a while, so that a reader stuck in it comes back.
    HostProcess writer;
    writer.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("sleep 5; echo x > \"$0\""), hostPath(fifo)});

    QElapsedTimer time;
    time.start();
    const ScriptCheck check = checkText(QStringLiteral("[@main]\n#act\n#call [%1] @x\n").arg(call), envir + "/Market_Def/npc.txt");
    QVERIFY2(time.elapsed() < 4000, qPrintable(QString::number(time.elapsed())));
    writer.kill();
    writer.waitForFinished(3000);
    QCOMPARE(check.faults.size(), fault.isEmpty() ? 0 : 1);
    if (!fault.isEmpty()) {
        QCOMPARE(check.faults[0].line, 3);
        QVERIFY2(check.faults[0].message.contains(fault), qPrintable(check.faults[0].message));
    }
    QCOMPARE(check.unreadable.size(), unreadable.isEmpty() ? 0 : 1);
    if (!unreadable.isEmpty()) {
        QCOMPARE(check.unreadable[0].line, 3);
        QCOMPARE(QFileInfo(check.unreadable[0].path), QFileInfo(envir + "/QuestDiary/" + call));
        QVERIFY2(check.unreadable[0].reason.contains(unreadable), qPrintable(check.unreadable[0].reason));
    }
}

void TestScriptChecker::zeroByteEndsTheCheckOfItsFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString envir = dir.filePath(QStringLiteral("Envir"));
    // The label the jump names stands after the zero byte: the jump is left out, not called
    // undefined. Likewise the label that a #call names in a file cut short by a zero byte.
    QVERIFY(writeFile(envir + "/QuestDiary/cut.txt", bytes("[@a]\n{\n}\n\0[@b]\n")));
    const QString npc = envir + "/Market_Def/npc.txt";
    QVERIFY(writeFile(npc, bytes("[@main]\r\n#act\r\n#call [cut.txt] @b\r\ngoto @after\r\n\0[@after]\r\n")));
    const ScriptCheck check = checkFile(npc);
    QVERIFY(check.textRead);
    QCOMPARE(check.faults, (QList<Fault>{{5, QStringLiteral("第 49 个字节是零字节，后面的内容没有检查"), CheckKind::ZeroByte}}));
    QCOMPARE(check.referencesLeftOut, 1);
    QCOMPARE(check.unreadable.size(), 1);
    QCOMPARE(check.unreadable[0].line, 3);
    QCOMPARE(check.unreadable[0].reason, QStringLiteral("第 10 个字节是零字节，后面的内容没有检查"));
}

void TestScriptChecker::textAndOtherBytes_data()
{
    QTest::addColumn<QByteArray>("head"); // a file's first bytes
    QTest::addColumn<bool>("binary");
    const QByteArray script = gbk::encode(u"[@main]\r\n#if\r\ncheckgold 100\r\n#act\r\ntake 金币 100\r\n\tgoto @下一步\r\n");
    QTest::newRow("GBK script") << script.repeated(100) << false;
    QTest::newRow("UTF-8 script") << QStringLiteral("[@main]\n<你好/@next>\n").toUtf8() << false;
    QTest::newRow("form feed, escape, end-of-file mark") << script + "\f\x1b[0m\x1a" << false;
    QTest::newRow("a stray control byte") << script + "\x01" + script << false;
    QTest::newRow("a crash filled its end with zero bytes") << script + QByteArray(4096, '\0') << false;
    QTest::newRow("empty") << QByteArray() << false;
    QFile program(QCoreApplication::applicationFilePath());
    QVERIFY(program.open(QIODevice::ReadOnly));
    QTest::newRow("this program") << program.read(8192) << true;
    QByteArray random(8192, Qt::Uninitialized);
    QRandomGenerator generator(18);
    for (char &c : random)
        c = char(generator.bounded(256));
    QTest::newRow("random bytes, as an archive holds") << random << true;
    QByteArray utf16;
    for (const QChar c : QStringLiteral("[@main]\r\n你好，欢迎光临本店。\r\n").repeated(20))
        utf16.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    QTest::newRow("UTF-16 text") << utf16 << true;
}

void TestScriptChecker::textAndOtherBytes()
{
    QFETCH(QByteArray, head);
    QFETCH(bool, binary);
    QCOMPARE(looksLikeBinary(head), binary);
}

QTEST_GUILESS_MAIN(TestScriptChecker)
#include "test_script_checker.moc"
