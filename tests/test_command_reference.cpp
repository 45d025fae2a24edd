// The command reference: real lines explain the word a server reads, the tables hold what a
// transcription fault would break (read back by the script reader itself), the catalogue's words
// join the reference without copies, search finds words by Chinese, and --export-commands writes
// the whole reference as JSON.
#include "app/commandexport.h"
#include "app/scriptvocabulary.h"
#include "script/commandreference.h"
#include "script/linereader.h"
#include "script/textlines.h"

#include "hostprocess.h"
#include "toolrun.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace script;

Q_DECLARE_METATYPE(script::Section)

namespace {

QString text(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

// The command word of `line` read in `section`, or "" where the line has none.
QString commandWord(const QString &line, Section section)
{
    const LineReading reading = readLine(line, section);
    for (const Piece &piece : reading.pieces)
        if (piece.kind == PieceKind::Command || piece.kind == PieceKind::Header)
            return pieceText(line, piece).toString();
    return {};
}

QStringList matching(const QString &query)
{
    QStringList found;
    for (const CommandEntry *entry : commandReference())
        if (commandMatches(*entry, query))
            found << text(entry->word);
    return found;
}

} // namespace

class TestCommandReference : public QObject
{
    Q_OBJECT
private slots:
    void realLinesExplainTheirWord_data();
    void realLinesExplainTheirWord();
    void frequentWordsOfRealServersAreExplained();
    void examplesReadAsTheirOwnWordInTheirSection();
    void catalogueWordsJoinTheReference();
    void misspeltCatalogueWordsNameTheSpellingServersRead();
    void searchFindsBySpellingAndByChinese();
    void exportHoldsEveryEntry();
    void programExportsWithoutADisplay_data();
    void programExportsWithoutADisplay();
};

void TestCommandReference::realLinesExplainTheirWord_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<Section>("section");
    QTest::addColumn<QString>("explained"); // the entry's word; "" where nothing is explained
    const Section cond = Section::Condition, act = Section::Action, out = Section::Outside;
    QTest::newRow("capitals") << "MAPMOVE 3 330 330" << act << "mapmove";
    QTest::newRow("indented, tab inside") << " \tcheckitem\t屠龙 1" << cond << "checkitem";
    QTest::newRow("NOT") << "NOT CHECKBAGSIZE 1" << cond << "checkbagsize";
    QTest::newRow("not, blanks") << "not   checklevelex > 30" << cond << "checklevelex";
    QTest::newRow("!") << "!CHECKBAGSIZE 1" << cond << "checkbagsize";
    QTest::newRow("hero's") << "H.ChangeExp + 1000" << act << "changeexp";
    QTest::newRow("hero's, long prefix") << "HERO.GIVE 英雄火球术 1" << act << "give";
    QTest::newRow("M.") << "M.SENDMSG 6 你好" << act << "sendmsg";
    QTest::newRow("player named in S99") << "S99.CheckOnline" << cond << "checkonline";
    QTest::newRow("player named in a variable") << "<$STR(S99)>.GIVE 金创药 1" << act << "give";
    QTest::newRow("not and a prefix") << "not S99.checkonline" << cond << "checkonline";
    QTest::newRow("comment after") << "goto @main ;返回" << act << "goto";
    QTest::newRow("#DEFINE") << "#DEFINE 奖励 金创药" << out << "#define";
    QTest::newRow("#INCLUDE") << "#INCLUDE [\\公用\\菜单.txt] @菜单" << act << "#include";
    QTest::newRow("header with comment") << "#ElseAct ;否则" << cond << "#elseact";
    QTest::newRow("unknown word") << "gvie 屠龙 1" << act << "";
    QTest::newRow("dialogue is no command") << "give 屠龙 1" << Section::Say << "";
    QTest::newRow("a variable alone is text") << "<$STR(S1)>" << act << "";
}

void TestCommandReference::realLinesExplainTheirWord()
{
    QFETCH(QString, line);
    QFETCH(Section, section);
    QFETCH(QString, explained);
    const Vocabulary vocabulary = programVocabulary();
    const QString word = commandWord(line, section);
    const CommandEntry *entry = vocabulary.command(word);
    QCOMPARE(entry ? text(entry->word) : QString(), explained);
    QCOMPARE(vocabulary.knows(word), !explained.isEmpty());
}

void TestCommandReference::frequentWordsOfRealServersAreExplained()
{
    // The words most command lines of five real server folders use, most frequent first.
    const QStringList words =
        QStringLiteral(
            "mov break give inc sendmsg equal goto take messagebox getdbitemfieldvalue checkitem large money checkmoney "
            "setcustomitemabil check getrandomtext recycfenghao gamegold movr checkgold takebagitem random dec mul small "
            "delaccountlist checkaccountlist set mapmove calcpercent sendcentermsg guildnoticemsg addskill checkitemw "
            "mapeffect close calcvar itemaddstone savevar checkuseitem checkbagsize checkgamegold returnboxitem "
            "extractstring openmerchantbigdlg comparetext checkcontainstext gmexecute checklevel delaycall gender var "
            "changelevel checkvar loadvar checkmarry marry unmarry hairstyle checkposedir setsendmsgflag")
            .split(u' ');
    for (const QString &word : words)
        QVERIFY2(findCommand(word), qPrintable(word));
}

void TestCommandReference::examplesReadAsTheirOwnWordInTheirSection()
{
    QVERIFY(commandReference().size() >= 300);
    for (const CommandEntry *entry : commandReference()) {
        const QString word = text(entry->word);
        Section section = Section::Outside;
        QString exampleWord;
        Section exampleSection = Section::Outside;
        const QString example = text(entry->example); // the cursor reads the text in place
        LineCursor lines(example);
        while (lines.next()) {
            const QString line = lines.line().toString();
            const LineReading reading = readLine(line, section);
            const bool itsLine = entry->kind == CommandKind::Header ? lines.number() == 1
                                                                    : reading.kind == LineKind::Command;
            if (itsLine) {
                QVERIFY2(exampleWord.isEmpty(),
                         qPrintable(word + QStringLiteral(": more than one command in the example")));
                exampleWord = commandWord(line, section);
                exampleSection = section;
            }
            section = reading.sectionAfter;
        }
        QVERIFY2(exampleWord.compare(word, Qt::CaseInsensitive) == 0,
                 qPrintable(word + QStringLiteral(" ≠ ") + exampleWord));
        switch (entry->kind) {
        case CommandKind::Condition:
            QVERIFY2(exampleSection == Section::Condition, qPrintable(word));
            break;
        case CommandKind::Action:
            QVERIFY2(exampleSection == Section::Action, qPrintable(word));
            break;
        case CommandKind::Both:
            QVERIFY2(exampleSection == Section::Condition || exampleSection == Section::Action, qPrintable(word));
            break;
        case CommandKind::Header:
            break;
        }
        QCOMPARE(findCommand(word.toUpper()), entry);
    }
}

void TestCommandReference::catalogueWordsJoinTheReference()
{
    const Vocabulary vocabulary = programVocabulary();
    int joined = 0;
    for (const QString &word : vocabulary.completions(u"")) {
        const WordSense *sense = vocabulary.lookup(word);
        if (!sense)
            continue;
        const CommandEntry *entry = vocabulary.command(word);
        QVERIFY2(entry, qPrintable(word + QStringLiteral(" has no entry")));
        // One home: the catalogue's explanation stays in the catalogue; the entry has its own.
        QVERIFY2(text(entry->explanation) != sense->explanation, qPrintable(word));
        ++joined;
    }
    QVERIFY(joined > 80);
    const WordSense *take = vocabulary.lookup(u"take");
    QCOMPARE(take->origin, QStringLiteral("执行脚本命令代码"));
    QCOMPARE(text(vocabulary.command(u"TAKE")->forms), QStringLiteral("take 物品名 数量"));
    // Words no button inserts are known through the reference alone.
    QVERIFY(!vocabulary.lookup(u"mapmove") && vocabulary.knows(u"mapmove"));
    QVERIFY(!vocabulary.knows(u"gvie"));
    QVERIFY(vocabulary.completions(u"mapm").contains(QStringLiteral("mapmove")));
    QCOMPARE(vocabulary.completions(u"take").count(QStringLiteral("take")), 1);
}

void TestCommandReference::misspeltCatalogueWordsNameTheSpellingServersRead()
{
    const Vocabulary vocabulary = programVocabulary();
    const QList<std::pair<const char16_t *, const char16_t *>> spellings{{u"addskills", u"addskill"},
                                                                         {u"movemap", u"mapmove"},
                                                                         {u"checkluckypoint", u"checkluckpoint"}};
    for (const auto &[inserted, read] : spellings) {
        QVERIFY(vocabulary.lookup(inserted)); // a catalogue button inserts it, byte for byte
        const CommandEntry *entry = vocabulary.command(inserted);
        QVERIFY(entry);
        QVERIFY2(text(entry->note).contains(QString::fromUtf16(read)), qPrintable(text(entry->note)));
        QVERIFY(vocabulary.command(read));
    }
}

void TestCommandReference::searchFindsBySpellingAndByChinese()
{
    const QStringList teleport = matching(QStringLiteral("传送"));
    for (const char *word : {"mapmove", "map", "movr", "gohome", "groupmapmove"})
        QVERIFY2(teleport.contains(QLatin1String(word)), word);
    QVERIFY(!teleport.contains(QStringLiteral("give")));
    const QStringList item = matching(QStringLiteral("ITEMW"));
    QCOMPARE(item, (QStringList{"checkitemw"}));
    QVERIFY(matching(QStringLiteral("物品")).contains(QStringLiteral("take")));
    QCOMPARE(matching(QStringLiteral("  ")).size(), qsizetype(commandReference().size()));
    QVERIFY(matching(QStringLiteral("没有这样的命令")).isEmpty());
}

void TestCommandReference::exportHoldsEveryEntry()
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(commandReferenceJson(), &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    QVERIFY(document.isArray());
    const QJsonArray entries = document.array();
    QCOMPARE(entries.size(), qsizetype(commandReference().size()));
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const CommandEntry *expected = commandReference()[size_t(i)];
        const QJsonObject entry = entries[i].toObject();
        QStringList keys = entry.keys();
        keys.sort();
        QCOMPARE(keys, (QStringList{"catalogue", "example", "explanation", "forms", "kind", "note", "theme", "word"}));
        QCOMPARE(entry["word"].toString(), text(expected->word));
        QCOMPARE(entry["explanation"].toString(), text(expected->explanation));
        QCOMPARE(entry["example"].toString(), text(expected->example));
        QCOMPARE(entry["forms"].toArray().first().toString(), firstForm(*expected));
        QCOMPARE(entry["note"].isNull(), expected->note.empty());
    }
    const auto find = [&entries](const QString &word) {
        for (const QJsonValue &entry : entries)
            if (entry["word"] == word)
                return entry.toObject();
        return QJsonObject();
    };
    const QJsonObject movr = find(QStringLiteral("movr"));
    QCOMPARE(movr["kind"].toString(), QStringLiteral("action"));
    QCOMPARE(movr["forms"].toArray(), (QJsonArray{"movr 变量 数值", "movr 变量 最小值 最大值"}));
    QVERIFY(movr["catalogue"].isNull());
    const QJsonObject take = find(QStringLiteral("take"))["catalogue"].toObject();
    QCOMPARE(take["window"].toString(), QStringLiteral("执行脚本命令代码"));
    QCOMPARE(take["insertedText"].toString(), QStringLiteral("take 物品名字 数量\r\n"));
    QCOMPARE(find(QStringLiteral("#if"))["kind"].toString(), QStringLiteral("header"));
    QCOMPARE(find(QStringLiteral("checkitem"))["kind"].toString(), QStringLiteral("condition"));
}

void TestCommandReference::programExportsWithoutADisplay_data()
{
    QTest::addColumn<QString>("outputFile"); // empty: a pipe to this test
    QTest::addColumn<int>("exitCode");
    QTest::newRow("to a pipe: the whole document, exit 0") << QString() << 0;
    QTest::newRow("to a full disk: a message and exit 1") << localPathOfHostFile(QStringLiteral("/dev/full")) << 1;
}

void TestCommandReference::programExportsWithoutADisplay()
{
    QFETCH(QString, outputFile);
    QFETCH(int, exitCode);
    const ToolRun run = runWithoutDisplay(localPathOfHostFile(QStringLiteral(SUICHUAN_EDITOR_BINARY)),
                                          {QStringLiteral("--export-commands")}, outputFile);
    QVERIFY(run.ended);
    QCOMPARE(run.exitCode, exitCode);
    if (exitCode == 0) {
        QCOMPARE(run.output, commandReferenceJson());
        QCOMPARE(run.errors, QByteArray());
    } else {
        QVERIFY2(run.errors.contains("command reference could not be written"), run.errors.constData());
    }
}

QTEST_GUILESS_MAIN(TestCommandReference)
#include "test_command_reference.moc"
