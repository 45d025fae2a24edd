// The vocabulary: words taken from inserted texts with the explanation and window that brought
// them, completion in sorted order, and the program's own vocabulary built from its tables.
#include "app/scriptvocabulary.h"
#include "catalogue/catalogue.h"
#include "script/vocabulary.h"

#include <QTest>

using namespace script;

class TestScriptVocabulary : public QObject
{
    Q_OBJECT
private slots:
    void wordsComeFromTheTexts();
    void completionIsSortedAndIgnoresCapitals();
    void serverLabels_data();
    void serverLabels();
    void programVocabularyKnowsEveryCatalogueCommand();
};

void TestScriptVocabulary::wordsComeFromTheTexts()
{
    const Vocabulary vocabulary({
        {"take 物品名字 数量\r\n", "如：take 圣战戒指 1", "执行脚本命令代码"},
        // mongen only follows three other commands here; its own button below gives its meaning.
        {"param1 地图\r\nparam2 X坐标\r\nmongen 怪物名称 数量 时间\r\n", "指定地图刷怪", "执行脚本命令代码"},
        {"mongen 怪物名称 数量 时间\r\n", "在触发地图随机坐标刷怪", "执行脚本命令代码"},
        {"#if", "判断命令和检查命令", "常用脚本功能"},
        {"[@PlayLevelUp]\r\n#IF\r\n", "升级到XX级 送东西", "触发脚本命令代码"},
        {"<关闭/@exit>", "关闭对话框窗口", "常用脚本功能"},
        {"[@main]\r\n<记录坐标1/@坐标1>\r\n[@坐标1]\r\n#IF\r\n#ACT\r\nRecallPointMove 1\r\n", "", "经典脚本和介绍"},
    });

    const WordSense *take = vocabulary.lookup(u"TAKE");
    QVERIFY(take);
    QCOMPARE(take->word, QStringLiteral("take"));
    QCOMPARE(take->explanation, QStringLiteral("如：take 圣战戒指 1"));
    QCOMPARE(take->origin, QStringLiteral("执行脚本命令代码"));

    QCOMPARE(vocabulary.lookup(u"mongen")->explanation, QStringLiteral("在触发地图随机坐标刷怪"));
    QCOMPARE(vocabulary.lookup(u"param2")->explanation, QStringLiteral("指定地图刷怪"));
    // #if is first a header of the trigger text, then the keyword button's own text.
    QCOMPARE(vocabulary.lookup(u"#IF")->explanation, QStringLiteral("判断命令和检查命令"));
    QCOMPARE(vocabulary.lookup(u"#act")->origin, QStringLiteral("经典脚本和介绍"));
    QCOMPARE(vocabulary.lookup(u"recallpointmove")->origin, QStringLiteral("经典脚本和介绍"));

    // Links and labels are no command words; the labels a text defines are known as labels.
    QVERIFY(!vocabulary.lookup(u"<关闭/@exit>"));
    QVERIFY(!vocabulary.lookup(u"@exit"));
    QVERIFY(!vocabulary.lookup(u"物品名字"));
    QCOMPARE(vocabulary.lookupLabel(u"@playlevelup")->explanation, QStringLiteral("升级到XX级 送东西"));
    QCOMPARE(vocabulary.lookupLabel(u"@坐标1")->origin, QStringLiteral("经典脚本和介绍"));
    QVERIFY(!vocabulary.lookupLabel(u"@exit"));
    QCOMPARE(vocabulary.wordCount(), 7); // take param1 param2 mongen #if #act recallpointmove
}

void TestScriptVocabulary::completionIsSortedAndIgnoresCapitals()
{
    const Vocabulary vocabulary({
        {"checkitem 物品 1\r\n", "", "判断"},
        {"CHECKGOLD > 99\r\n", "", "判断"},
        {"checklevelex > 45\r\n", "", "判断"},
        {"checkitemw 物品\r\n", "", "判断"},
        {"changeexp + 1\r\n", "", "执行"},
        {"#elseact\r\n#elsesay\r\n#ACT\r\n", "", "常用脚本功能"},
    });
    QCOMPARE(vocabulary.completions(u"CheckI"), QStringList({"checkitem", "checkitemw"}));
    QCOMPARE(vocabulary.completions(u"check"), QStringList({"checkgold", "checkitem", "checkitemw", "checklevelex"}));
    QCOMPARE(vocabulary.completions(u"#ELSE"), QStringList({"#elseact", "#elsesay"}));
    QCOMPARE(vocabulary.completions(u"x"), QStringList());
    QCOMPARE(vocabulary.completions(u"").size(), 8);
}

void TestScriptVocabulary::serverLabels_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("known");
    QTest::addColumn<bool>("answered"); // the server answers a link or jump to it
    QTest::newRow("@exit") << "@exit" << true << true;
    QTest::newRow("@BUY") << "@BUY" << true << true;
    QTest::newRow("input box") << "@@InPutString99" << true << true;
    QTest::newRow("castle archer") << "@hirearchernow12" << true << true;
    QTest::newRow("item trigger") << "@StdModeFunc100" << true << false;
    QTest::newRow("login") << "@Login" << true << false;
    QTest::newRow("a script's own") << "@天下第一" << false << false;
    QTest::newRow("a prefix needs its start") << "@stdmode" << false << false;
}

void TestScriptVocabulary::serverLabels()
{
    QFETCH(QString, label);
    QFETCH(bool, known);
    QFETCH(bool, answered);
    const ServerLabel *found = Vocabulary::serverLabel(label);
    QCOMPARE(found != nullptr, known);
    if (found) {
        QCOMPARE(found->use == ServerLabelUse::Answers, answered);
        QVERIFY(!found->meaning.empty());
    }
}

void TestScriptVocabulary::programVocabularyKnowsEveryCatalogueCommand()
{
    const Vocabulary vocabulary = programVocabulary();

    const WordSense *take = vocabulary.lookup(u"take");
    QVERIFY(take);
    QCOMPARE(take->origin, QStringLiteral("执行脚本命令代码"));
    QCOMPARE(take->insertedText, QStringLiteral("take 物品名字 数量\r\n"));
    QCOMPARE(vocabulary.lookup(u"#if")->origin, QStringLiteral("常用脚本功能"));
    QCOMPARE(vocabulary.lookup(u"#if")->explanation, QStringLiteral("判断命令和检查命令"));
    QCOMPARE(vocabulary.lookup(u"addnamelist")->origin, QStringLiteral("常用脚本功能"));
    QCOMPARE(vocabulary.lookupLabel(u"@PlayLevelUp")->origin, QStringLiteral("触发脚本命令代码"));
    QVERIFY(vocabulary.completions(u"checkhero").contains(QStringLiteral("checkherolevel")));

    // The first command of every button's text (its first line that starts with a letter) is known.
    for (const CommandCategory &category : kCatalogue) {
        for (const CatalogueEntry &entry : category.entries) {
            QString text;
            for (int i = 0; i < entry.snippetCount(); ++i)
                text += QString::fromUtf8(entry.snippets[i].data(), qsizetype(entry.snippets[i].size()));
            const QStringList lines = text.split(QStringLiteral("\r\n"));
            const auto command = std::find_if(lines.begin(), lines.end(), [](const QString &line) {
                return !line.isEmpty() && line[0].unicode() < 0x80 && line[0].isLetter();
            });
            if (command == lines.end())
                continue;
            const QString word = command->section(u' ', 0, 0);
            QVERIFY2(vocabulary.lookup(word), qPrintable(word));
        }
    }
}

QTEST_GUILESS_MAIN(TestScriptVocabulary)
#include "test_script_vocabulary.moc"
