// The server folder index and find in the folder, on a fixture server folder (GBK and UTF-8 scripts
// whose NPCs only the lists name) and on folders spoilt as a careless disk or user would spoil them.
#include "platform/gbkcodec.h"
#include "script/checker.h"
#include "script/checkprogress.h"
#include "script/serverfolder.h"
#include "script/serverfolderindex.h"
#include "script/serverfoldersearch.h"

#include "hostprocess.h"
#include "rawpaths.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <thread>

using namespace script;

namespace {

QString npcText(const QList<ScriptNpc> &npcs)
{
    QStringList each;
    for (const ScriptNpc &npc : npcs)
        each << npc.name + u'|' + npc.map + u'|' + npc.mapName;
    return each.join(u',');
}

QStringList pathsOf(const FolderSnapshot &folder)
{
    QStringList paths;
    for (const auto &file : folder.files)
        paths << file->path;
    return paths;
}

} // namespace

class TestServerFolder : public QObject
{
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_envir;

private slots:
    void init();
    void cleanup();

    void serverFolderIsFoundAboveTheScript_data();
    void serverFolderIsFoundAboveTheScript();
    void indexReadsEveryFileInItsEncoding();
    void npcsComeFromTheLists_data();
    void npcsComeFromTheLists();
    void namesInGbkBytesAreListedAndNamed();
    void refreshTakesInOneSavedFile();
    void linksToFoldersAreCountedNotFollowed();
    void folderRemovedWhileTheIndexIsBuilt();
    void stoppedBuildSaysSo();

    void findInText_data();
    void findInText();
    void longLinesShowAPieceAroundTheMatch();
    void searchReadsEachFileInItsEncoding();
    void searchStopsAtTheLimitAndNamesWhatVanished();
};

void TestServerFolder::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_envir = m_dir->filePath(QStringLiteral("Envir"));
    QVERIFY(copyFolder(fixturePath(QStringLiteral("serverfolder/Envir")), m_envir));
}

void TestServerFolder::cleanup()
{
    removeDeepFolder(m_dir->path()); // QDir does not see names in GBK bytes
}

void TestServerFolder::serverFolderIsFoundAboveTheScript_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<bool>("found");
    QTest::newRow("an NPC script") << "Envir/Market_Def/比奇城/屠夫-0102.txt" << true;
    QTest::newRow("a called file") << "Envir/QuestDiary/公共/任务.txt" << true;
    QTest::newRow("a script folder") << "Envir/QuestDiary" << true;
    QTest::newRow("the folder itself") << "Envir" << true;
    QTest::newRow("a file that is not there yet") << "Envir/Market_Def/新的.txt" << true;
    QTest::newRow("outside") << "other.txt" << false;
}

void TestServerFolder::serverFolderIsFoundAboveTheScript()
{
    QFETCH(QString, from);
    QFETCH(bool, found);
    QCOMPARE(serverFolderOf(m_dir->filePath(from)), found ? m_envir : QString());
}

void TestServerFolder::indexReadsEveryFileInItsEncoding()
{
    CheckProgress progress;
    const auto index = ServerFolderIndex::build(m_envir, &progress);
    const auto folder = index->snapshot();
    QVERIFY(folder->complete);
    QCOMPARE(pathsOf(*folder), QStringList({"MapInfo.txt", "Market_Def/比奇城/仓库-0.txt",
                                            "Market_Def/比奇城/屠夫-0102.txt", "Market_Def/比奇城/废弃-0.txt",
                                            "Merchant.txt", "MonGen.txt", "Npc_Def/比奇国王-0122.txt", "Npcs.txt",
                                            "QuestDiary/公共/任务.txt"}));
    QCOMPARE(progress.state().filesDone, 9);
    QCOMPARE(progress.state().files, 9);
    const auto encodingOf = [&](const QString &path) {
        for (const auto &file : folder->files)
            if (file->path == path)
                return encodingName(file->encoding);
        return QString();
    };
    QCOMPARE(encodingOf("Market_Def/比奇城/屠夫-0102.txt"), "GBK");
    QCOMPARE(encodingOf("Market_Def/比奇城/仓库-0.txt"), "UTF-8");
    QCOMPARE(encodingOf("Npc_Def/比奇国王-0122.txt"), "UTF-8（带 BOM）");
    // Labels read in each file's own encoding: a jump to another file finds them.
    QCOMPARE(index->filesDefining(u"@公共结束"), QStringList{"QuestDiary/公共/任务.txt"});
    QCOMPARE(index->filesDefining(u"@MAIN").size(), 4);
    // The folder check of the same files finds them too: the jump across files is no fault.
    const FolderCheck check = checkFolder(*index);
    QCOMPARE(check.filesRead, 9);
    QCOMPARE(check.faultCount(), 0);
}

void TestServerFolder::npcsComeFromTheLists_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("npcs"); // name|map|map's name, for each NPC
    QTest::newRow("merchant, map named") << "Market_Def/比奇城/屠夫-0102.txt" << "屠夫|0102|肉店";
    QTest::newRow("merchant on map 0, UTF-8") << "Market_Def/比奇城/仓库-0.txt" << "仓库保管员|0|比奇省";
    QTest::newRow("Npcs.txt, name with a tab") << "Npc_Def/比奇国王-0122.txt" << "比奇国王|0122|皇宫";
    QTest::newRow("only a comment names it") << "Market_Def/比奇城/废弃-0.txt" << "";
    QTest::newRow("capitals differ") << "market_def/比奇城/屠夫-0102.TXT" << "屠夫|0102|肉店";
}

void TestServerFolder::npcsComeFromTheLists()
{
    QFETCH(QString, path);
    QFETCH(QString, npcs);
    QCOMPARE(npcText(ServerFolderIndex::build(m_envir)->snapshot()->npcsOf(path)), npcs);
}

void TestServerFolder::namesInGbkBytesAreListedAndNamed()
{
    if (runningUnderWine())
        QSKIP("Windows keeps names as UTF-16: no name is in GBK bytes");
    // A folder and a script named in GBK bytes, as a Windows archive unpacks them, beside a list
    // that names the script.
    const QByteArray folder = QFile::encodeName(m_envir) + "/Market_Def/" + gbk::encode(u"盟重");
    QVERIFY(makeFolderAtBytes(folder));
    QVERIFY(writeFileAtBytes(folder + '/' + gbk::encode(u"铁匠-3.txt"), gbk::encode(u"[@main]\r\n#say\r\n打铁\r\n")));
    QVERIFY(writeFile(m_envir + "/Merchant.txt", gbk::encode(u"盟重/铁匠 3 300 300 铁匠 0 1\r\n")));
    const auto index = ServerFolderIndex::build(m_envir);
    const auto snapshot = index->snapshot();
    QVERIFY(pathsOf(*snapshot).contains("Market_Def/盟重/铁匠-3.txt"));
    QCOMPARE(npcText(snapshot->npcsOf("Market_Def/盟重/铁匠-3.txt")), "铁匠|3|");
    QVERIFY(snapshot->unreadable.isEmpty());
    // The readable path names the same bytes again: the file is searched, and read again on a save.
    QList<FileMatches> found;
    searchFolder(*index, QStringLiteral("打铁"), [&](FileMatches matches) { found << matches; });
    QCOMPARE(found.size(), 1);
    QCOMPARE(found[0].path, "Market_Def/盟重/铁匠-3.txt");
    QVERIFY(writeFileAtBytes(folder + '/' + gbk::encode(u"铁匠-3.txt"), gbk::encode(u"[@main]\r\n[@新标签]\r\n")));
    QVERIFY(index->refresh(index->absolutePath("Market_Def/盟重/铁匠-3.txt")));
    QCOMPARE(index->filesDefining(u"@新标签"), QStringList{"Market_Def/盟重/铁匠-3.txt"});
}

void TestServerFolder::refreshTakesInOneSavedFile()
{
    const auto index = ServerFolderIndex::build(m_envir);
    const auto before = index->snapshot();

    // A file saved again, a new file, a list changed, a file removed, one made unreadable: each
    // read alone; a snapshot taken before stays as it was.
    QVERIFY(writeFile(m_envir + "/Market_Def/比奇城/仓库-0.txt", "[@main]\r\n[@new]\r\n"));
    QVERIFY(index->refresh(m_envir + "/Market_Def/比奇城/仓库-0.txt"));
    QCOMPARE(index->filesDefining(u"@new"), QStringList{"Market_Def/比奇城/仓库-0.txt"});
    QVERIFY(writeFile(m_envir + "/Market_Def/比奇城/新人-0.txt", "[@main]\r\n"));
    QVERIFY(index->refresh(m_envir + "/Market_Def/比奇城/新人-0.txt"));
    QVERIFY(writeFile(m_envir + "/Merchant.txt", gbk::encode(u"比奇城/新人 0 1 1 新来的人 0 1\r\n")));
    QVERIFY(index->refresh(m_envir + "/Merchant.txt"));
    QVERIFY(QFile::remove(m_envir + "/MonGen.txt"));
    QVERIFY(index->refresh(m_envir + "/MonGen.txt"));
    QVERIFY(writeFile(m_envir + "/QuestDiary/公共/任务.txt", QByteArray("\x01\x02\x03\x04\x05\x06", 6).repeated(200)));
    QVERIFY(index->refresh(m_envir + "/QuestDiary/公共/任务.txt"));

    const auto after = index->snapshot();
    QCOMPARE(pathsOf(*after), QStringList({"MapInfo.txt", "Market_Def/比奇城/仓库-0.txt",
                                           "Market_Def/比奇城/屠夫-0102.txt", "Market_Def/比奇城/废弃-0.txt",
                                           "Market_Def/比奇城/新人-0.txt", "Merchant.txt",
                                           "Npc_Def/比奇国王-0122.txt", "Npcs.txt"}));
    QCOMPARE(npcText(after->npcsOf("Market_Def/比奇城/新人-0.txt")), "新来的人|0|比奇省");
    QCOMPARE(npcText(after->npcsOf("Market_Def/比奇城/屠夫-0102.txt")), "");
    QCOMPARE(after->unreadable.size(), 1);
    QCOMPARE(after->unreadable[0].path, "QuestDiary/公共/任务.txt");
    QVERIFY(after->unreadable[0].notText);
    QCOMPARE(before->files.size(), size_t(9));
    QCOMPARE(npcText(before->npcsOf("Market_Def/比奇城/屠夫-0102.txt")), "屠夫|0102|肉店");

    // Files elsewhere, and files that are not ".txt", are not the index's.
    QVERIFY(!index->refresh(m_dir->filePath("other.txt")));
    QVERIFY(!index->refresh(m_envir + "/Market_Def/readme.md"));
}

void TestServerFolder::linksToFoldersAreCountedNotFollowed()
{
    if (runningUnderWine())
        QSKIP("QFile::link makes a shortcut on Windows, not a link");
    // A link back up would make the walk endless.
    QVERIFY(QFile::link(m_envir, m_envir + "/QuestDiary/loop"));
    QVERIFY(QFile::link(m_envir + "/Market_Def", m_envir + "/Market_Def/self"));
    const auto folder = ServerFolderIndex::build(m_envir)->snapshot();
    QCOMPARE(folder->linksNotFollowed, 2);
    QCOMPARE(folder->files.size(), size_t(9));
}

void TestServerFolder::folderRemovedWhileTheIndexIsBuilt()
{
    // As when a drive goes away: the folder is removed while the files are being read. Wherever that
    // happens, each file is either read or named as unreadable, and the build ends.
    QVERIFY(QDir().mkpath(m_envir + "/MonItems"));
    for (int i = 0; i < 2000; ++i)
        QVERIFY(writeFile(m_envir + QStringLiteral("/MonItems/怪物%1.txt").arg(i), "1/2 鸡肉\r\n"));
    CheckProgress progress;
    std::atomic<bool> removed = false;
    std::thread remover([&] {
        while (progress.state().filesDone < 200)
            std::this_thread::yield();
        QDir(m_envir + "/MonItems").removeRecursively();
        removed = true;
    });
    const auto folder = ServerFolderIndex::build(m_envir, &progress)->snapshot();
    remover.join();
    QVERIFY(removed);
    QVERIFY(folder->complete);
    QCOMPARE(qsizetype(folder->files.size()) + folder->unreadable.size(), 2009);
    QVERIFY(folder->files.size() >= 200);
    if (!folder->unreadable.isEmpty())
        QCOMPARE(folder->unreadable.constLast().reason, "文件或文件夹不存在");
}

void TestServerFolder::stoppedBuildSaysSo()
{
    CheckProgress progress;
    progress.stop();
    const auto folder = ServerFolderIndex::build(m_envir, &progress)->snapshot();
    QVERIFY(!folder->complete);
    QVERIFY(folder->files.empty());
}

void TestServerFolder::findInText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("needle");
    QTest::addColumn<QStringList>("found"); // "line:shown:matchAt" for each
    QTest::newRow("either case, one result a line")
        << "[@main]\r\nMAPMOVE 0 1 1\nmapmove\rmapMove mapmove\r\n"
        << "MapMove" << QStringList{"2:mapmove 0 1 1:0", "3:mapmove:0", "4:mapmove mapmove:0"};
    QTest::newRow("line ends of every kind counted")
        << "a\r\n\r\nb\n\nc\r\rd" << "d" << QStringList{"7:d:0"};
    QTest::newRow("Chinese, and capitals beyond ASCII untouched")
        << "给予屠龙\nＡ屠龙" << "屠龙" << QStringList{"1:给予屠龙:2", "2:Ａ屠龙:1"};
    QTest::newRow("fullwidth letters are not ASCII") << "ａｂ\nab" << "AB" << QStringList{"2:ab:0"};
    QTest::newRow("no letters looked for, capitals shown small") << "GIVE 屠龙\n" << "屠龙" << QStringList{"1:give 屠龙:5"};
    QTest::newRow("a start that repeats") << "aaab aab" << "AAB" << QStringList{"1:aaab aab:1"};
    QTest::newRow("nothing") << "abc" << "x" << QStringList{};
    QTest::newRow("empty needle") << "abc" << "" << QStringList{};
    QTest::newRow("last line without a line end") << "x\r\nend" << "END" << QStringList{"2:end:0"};
}

void TestServerFolder::findInText()
{
    QFETCH(QString, text);
    QFETCH(QString, needle);
    QFETCH(QStringList, found);
    QStringList got;
    for (const TextMatch &match : script::findInText(text, needle))
        got << QStringLiteral("%1:%2:%3").arg(match.line).arg(match.shown).arg(match.matchAt);
    QCOMPARE(got, found);
}

void TestServerFolder::longLinesShowAPieceAroundTheMatch()
{
    // A 5 MB line with a match in its middle, then many short matching lines.
    QString text = QString(2'500'000, u'x') + QStringLiteral("目标") + QString(2'500'000, u'y') + u'\n';
    for (int i = 0; i < 100; ++i)
        text += QStringLiteral("目标 %1\n").arg(i);
    const QList<TextMatch> matches = script::findInText(text, u"目标", 50);
    QCOMPARE(matches.size(), 50);
    const TextMatch &first = matches[0];
    QCOMPARE(first.line, 1);
    QCOMPARE(first.shown, QStringLiteral("…") + QString(kShownBeforeMatch, u'x') + QStringLiteral("目标")
                              + QString(kShownAfterMatch, u'y') + QStringLiteral("…"));
    QCOMPARE(first.shown.mid(first.matchAt, first.matchLength), "目标");
    QCOMPARE(matches[49].line, 50);
    QCOMPARE(matches[49].shown, "目标 48");
}

void TestServerFolder::searchReadsEachFileInItsEncoding()
{
    const auto index = ServerFolderIndex::build(m_envir);
    QStringList found;
    CheckProgress progress;
    const FolderSearch search = searchFolder(
        *index, QStringLiteral("屠龙"),
        [&](const FileMatches &file) {
            for (const TextMatch &match : file.matches)
                found << QStringLiteral("%1:%2").arg(file.path).arg(match.line);
        },
        &progress);
    // GBK, UTF-8 with its mark: each found at its line.
    QCOMPARE(found, QStringList({"Market_Def/比奇城/屠夫-0102.txt:3", "Market_Def/比奇城/屠夫-0102.txt:8",
                                 "Npc_Def/比奇国王-0122.txt:3"}));
    QCOMPARE(search.filesSearched, 9);
    QCOMPARE(search.matches, 3);
    QVERIFY(!search.tooMany);
    QCOMPARE(progress.state().filesDone, 9);
}

void TestServerFolder::searchStopsAtTheLimitAndNamesWhatVanished()
{
    const auto index = ServerFolderIndex::build(m_envir);
    QVERIFY(QDir(m_envir + "/Market_Def").removeRecursively());
    int files = 0;
    FolderSearch search = searchFolder(*index, QStringLiteral("@"), [&](const FileMatches &) { ++files; });
    QCOMPARE(search.unreadable.size(), 3);
    QCOMPARE(search.unreadable[0].path, m_envir + "/Market_Def/比奇城/仓库-0.txt");
    QCOMPARE(search.filesSearched, 6);

    files = 0;
    search = searchFolder(*index, QStringLiteral("@"), [&](const FileMatches &) { ++files; }, nullptr, 2);
    QVERIFY(search.tooMany);
    QCOMPARE(search.matches, 2);
    QCOMPARE(files, 1);
}

QTEST_GUILESS_MAIN(TestServerFolder)
#include "test_server_folder.moc"
