// Every check of a server folder on one fixture folder (tests/fixtures/folderchecks): one fault
// planted for each check, beside lines and files that are right and must stay unreported (labels
// with arguments and markup, a #call block holding the label jumped to, a list line in another
// folder's spelling, scripts in GBK, UTF-8 and UTF-8 with a BOM), and names in GBK bytes. A new
// check adds a row here.
#include "platform/gbkcodec.h"
#include "script/checker.h"
#include "script/checkunits.h"

#include "hostprocess.h"
#include "rawpaths.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <set>

using namespace script;

namespace {

struct Planted {
    const char *row;
    CheckKind kind;
    const char16_t *path; // in Envir
    int line;
    const char16_t *said; // part of the message
    NeverLoaded neverLoaded = NeverLoaded::No;
};

const Planted kPlanted[] = {
    // Dialogue faults
    {"link at the start of a line", CheckKind::LinkReadAsLabel, u"Market_Def/比奇城/屠夫-0102.txt", 5, u"<离开/@exit>"},
    {"command in dialogue", CheckKind::CommandInDialogue, u"Market_Def/比奇城/屠夫-0102.txt", 6,
     u"goto @肉的任务 写在对话里"},
    {"link without >", CheckKind::LinkNotClosed, u"Market_Def/比奇城/屠夫-0102.txt", 7, u"<取消/@还 没有"},
    {"text after a header", CheckKind::TextAfterHeader, u"Market_Def/比奇城/屠夫-0102.txt", 11, u"“gender man”"},
    {"goto without @", CheckKind::JumpWithoutAt, u"Market_Def/比奇城/屠夫-0102.txt", 17, u"应写成 @回城"},
    {"brace left open in a called file", CheckKind::BraceNotClosed, u"QuestDiary/公共/未闭合.txt", 2, u"第 6 行的 {"},
    // Labels and jumps
    {"label twice", CheckKind::LabelTwice, u"Market_Def/比奇城/屠夫-0102.txt", 35, u"@main 重复定义"},
    {"#elseact without #if", CheckKind::ElseWithoutIf, u"Market_Def/比奇城/屠夫-0102.txt", 26,
     u"#elseact 前面没有 #if"},
    {"jump into another NPC's script", CheckKind::JumpToOtherScript, u"Market_Def/比奇城/屠夫-0102.txt", 18,
     u"只有 Npc_Def/比奇国王-0122.txt 定义了它"},
    {"link into another NPC's script", CheckKind::LinkToOtherScript, u"Market_Def/比奇城/屠夫-0102.txt", 30,
     u"只有 Market_Def/比奇城/仓库-0.txt 定义了它"},
    {"jump with arguments to nowhere", CheckKind::JumpToNowhere, u"Market_Def/比奇城/屠夫-0102.txt", 19,
     u"@哪里都没有(1,2) 没有定义"},
    {"link to nowhere", CheckKind::LinkToNowhere, u"Market_Def/比奇城/屠夫-0102.txt", 31, u"@没有的链接 没有定义"},
    {"#call out of the server folder", CheckKind::CallOutsideServer, u"Market_Def/比奇城/屠夫-0102.txt", 20,
     u"路径超出服务端目录"},
    {"#call of a missing file", CheckKind::CallFileMissing, u"Market_Def/比奇城/屠夫-0102.txt", 21,
     u"\\公共\\没有.txt 不存在"},
    {"#call of a missing label", CheckKind::CallLabelMissing, u"Market_Def/比奇城/屠夫-0102.txt", 22,
     u"中没有标签 @没有这段"},
    // The lists
    {"NPC script missing, on another map", CheckKind::NpcScriptMissing, u"Merchant.txt", 4,
     u"Market_Def/比奇城/铁匠-0101.txt 不存在（同一个 NPC 有 Market_Def/比奇城/铁匠-0.txt"},
    {"map link to a map commented out", CheckKind::MapLinkToNowhere, u"MapInfo.txt", 8,
     u"0105 在 MapInfo.txt 中没有定义（它的定义被注释掉了）"},
    {"monsters on an undefined map", CheckKind::MonsterMapUndefined, u"MonGen.txt", 3,
     u"0199 在 MapInfo.txt 中没有定义"},
    // Files the server never loads
    {"no list names it", CheckKind::LinkToNowhere, u"Market_Def/比奇城/废弃-0.txt", 4, u"@不存在的",
     NeverLoaded::NotNamed},
    {"an old copy", CheckKind::LabelTwice, u"Market_Def/比奇城/屠夫-0102 - 副本.txt", 4, u"@main",
     NeverLoaded::OldCopy},
};

} // namespace

class TestFolderChecks : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void eachPlantedFaultIsFound_data();
    void eachPlantedFaultIsFound();
    void nothingElseIsReported();
    void everyCheckHasARow();
    void dialogueFaultsInTheEditorsCheck();
    void listsFindScriptsNamedInGbkBytes();
    void oldCopiesByTheirNames_data();
    void oldCopiesByTheirNames();

private:
    QTemporaryDir m_dir;
    QString m_envir;
    FolderCheck m_check;
};

void TestFolderChecks::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_envir = m_dir.filePath(QStringLiteral("Envir"));
    QVERIFY(copyFolder(fixturePath(QStringLiteral("folderchecks/Envir")), m_envir));
    m_check = checkFolder(m_envir);
    QVERIFY(m_check.unreadable.isEmpty());
    QCOMPARE(m_check.filesRead, 12);
}

void TestFolderChecks::eachPlantedFaultIsFound_data()
{
    QTest::addColumn<int>("row");
    for (size_t i = 0; i < std::size(kPlanted); ++i)
        QTest::newRow(kPlanted[i].row) << int(i);
}

void TestFolderChecks::eachPlantedFaultIsFound()
{
    QFETCH(int, row);
    const Planted &planted = kPlanted[row];
    const QString path = QString::fromUtf16(planted.path);
    for (const FileFaults &file : std::as_const(m_check.files)) {
        if (file.path != path)
            continue;
        QCOMPARE(file.neverLoaded, planted.neverLoaded);
        for (const Fault &fault : file.faults) {
            if (fault.line == planted.line && fault.kind == planted.kind) {
                QVERIFY2(fault.message.contains(QString::fromUtf16(planted.said)), qPrintable(fault.message));
                return;
            }
        }
    }
    QFAIL(qPrintable(QStringLiteral("not found in %1 at line %2").arg(path).arg(planted.line)));
}

void TestFolderChecks::nothingElseIsReported()
{
    QStringList reported;
    for (const FileFaults &file : std::as_const(m_check.files))
        for (const Fault &fault : file.faults)
            reported << QStringLiteral("%1:%2: %3").arg(file.path).arg(fault.line).arg(fault.message);
    QVERIFY2(reported.size() == qsizetype(std::size(kPlanted)), qPrintable(reported.join(u'\n')));
    QCOMPARE(m_check.neverLoadedFaultCount(), 2);
    // Those the server loads first, then those it never loads.
    QCOMPARE(m_check.files.constLast().neverLoaded, NeverLoaded::NotNamed);
    QCOMPARE(m_check.files[m_check.files.size() - 2].neverLoaded, NeverLoaded::OldCopy);
}

void TestFolderChecks::everyCheckHasARow()
{
    // A zero byte ends the reading of its file, and with it every "no such label" of the folder: its
    // row is in test_script_checker (zeroByteEndsTheCheckOfItsFile).
    std::set<CheckKind> planted{CheckKind::ZeroByte};
    for (const Planted &row : kPlanted)
        planted.insert(row.kind);
    for (const CheckUnit &unit : kCheckUnits)
        QVERIFY2(planted.count(unit.kind), qPrintable(QString::fromUtf16(unit.message)));
}

void TestFolderChecks::dialogueFaultsInTheEditorsCheck()
{
    // 检查脚本 of one file finds the dialogue faults too, at the same lines.
    const ScriptCheck butcher = checkFile(m_envir + QStringLiteral("/Market_Def/比奇城/屠夫-0102.txt"));
    QList<int> dialogueLines;
    for (const Fault &fault : butcher.faults)
        if (fault.kind == CheckKind::LinkReadAsLabel || fault.kind == CheckKind::CommandInDialogue
            || fault.kind == CheckKind::LinkNotClosed || fault.kind == CheckKind::TextAfterHeader
            || fault.kind == CheckKind::JumpWithoutAt)
            dialogueLines << fault.line;
    QCOMPARE(dialogueLines, (QList<int>{5, 6, 7, 11, 17}));
    const ScriptCheck called = checkFile(m_envir + QStringLiteral("/QuestDiary/公共/未闭合.txt"));
    QCOMPARE(called.faults.size(), 1);
    QCOMPARE(called.faults[0].kind, CheckKind::BraceNotClosed);
    QCOMPARE(called.faults[0].line, 2);
}

void TestFolderChecks::listsFindScriptsNamedInGbkBytes()
{
    if (runningUnderWine())
        QSKIP("Windows keeps names as UTF-16: no name is in GBK bytes");
    // A server folder unpacked from a Windows archive: the script Merchant.txt names is there, under a
    // folder and a name in GBK bytes, and is loaded; the one it does not find is said missing.
    QTemporaryDir dir;
    const QByteArray envir = QFile::encodeName(dir.filePath(QStringLiteral("Envir")));
    const QByteArray region = envir + "/Market_Def/" + gbk::encode(u"比奇");
    QVERIFY(makeFolderAtBytes(envir) && makeFolderAtBytes(envir + "/Market_Def") && makeFolderAtBytes(region));
    QVERIFY(writeFileAtBytes(region + '/' + gbk::encode(u"屠夫-0.txt"), "[@main]\r\n<x/@nowhere>\r\n"));
    QVERIFY(writeFileAtBytes(envir + "/Merchant.txt",
                             gbk::encode(u"比奇/屠夫\t0\t9\t7\t屠夫\t0\t11\t0\t0\t0\t0\t0\t1\r\n"
                                         u"比奇/没有\t0\t9\t7\t没有\t0\t11\t0\t0\t0\t0\t0\t1\r\n")));
    const FolderCheck check = checkFolder(QFile::decodeName(envir));
    QCOMPARE(check.files.size(), 2);
    QCOMPARE(check.files[0].path, QStringLiteral("Market_Def/比奇/屠夫-0.txt"));
    QCOMPARE(check.files[0].neverLoaded, NeverLoaded::No);
    QCOMPARE(check.files[1].path, QStringLiteral("Merchant.txt"));
    QCOMPARE(check.files[1].faults.size(), 1);
    QCOMPARE(check.files[1].faults[0].kind, CheckKind::NpcScriptMissing);
    QVERIFY(check.files[1].faults[0].message.contains(u"Market_Def/比奇/没有-0.txt 不存在"));
    removeDeepFolder(dir.path()); // QDir does not see names in GBK bytes
}

void TestFolderChecks::oldCopiesByTheirNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("oldCopy");
    QTest::newRow("副本") << "仓库 - 副本.txt" << true;
    QTest::newRow("Copy (2)") << "仓库 - Copy (2).txt" << true;
    QTest::newRow("Copy of") << "Copy of 仓库.txt" << true;
    QTest::newRow("old_") << "old_仓库.txt" << true;
    QTest::newRow("_old") << "仓库_old.txt" << true;
    QTest::newRow("-copy, capitals") << "仓库-COPY.txt" << true;
    QTest::newRow("a word that ends with copy") << "仓库scopy.txt" << false;
    QTest::newRow("a word that ends with old") << "仓库_gold.txt" << false;
    QTest::newRow("a word that starts with copy") << "map_copyitem.txt" << false;
    QTest::newRow("a word that starts with old") << "oldman.txt" << false;
}

void TestFolderChecks::oldCopiesByTheirNames()
{
    // No list says what the server loads: a script that nothing #calls is marked when its name says
    // it is an old copy, and left as it is otherwise.
    QFETCH(QString, name);
    QFETCH(bool, oldCopy);
    QTemporaryDir dir;
    const QString scripts = dir.filePath(QStringLiteral("Envir/Market_Def"));
    QVERIFY(QDir().mkpath(scripts));
    QVERIFY(writeFile(scripts + u'/' + name, "[@main]\r\n<x/@nowhere>\r\n"));
    const FolderCheck check = checkFolder(dir.filePath(QStringLiteral("Envir")));
    QCOMPARE(check.files.size(), 1);
    QCOMPARE(check.files[0].neverLoaded, oldCopy ? NeverLoaded::OldCopy : NeverLoaded::No);
}

QTEST_GUILESS_MAIN(TestFolderChecks)
#include "test_folder_checks.moc"
