// The script reader: the pieces of real-looking lines in the section they stand in, the section
// each line leaves, and the labels of a whole text.
#include "script/labels.h"
#include "script/linereader.h"
#include "script/npclists.h"

#include <QTest>

using namespace script;

Q_DECLARE_METATYPE(script::Section)

namespace {

QString kindName(PieceKind kind)
{
    switch (kind) {
    case PieceKind::Header: return QStringLiteral("header");
    case PieceKind::LabelDefinition: return QStringLiteral("definition");
    case PieceKind::LabelReference: return QStringLiteral("reference");
    case PieceKind::FilePath: return QStringLiteral("path");
    case PieceKind::Command: return QStringLiteral("command");
    case PieceKind::Argument: return QStringLiteral("argument");
    case PieceKind::Variable: return QStringLiteral("variable");
    case PieceKind::Number: return QStringLiteral("number");
    case PieceKind::LinkText: return QStringLiteral("link");
    case PieceKind::Markup: return QStringLiteral("markup");
    case PieceKind::Comment: return QStringLiteral("comment");
    }
    return {};
}

QString sectionName(Section section)
{
    switch (section) {
    case Section::Outside: return QStringLiteral("outside");
    case Section::Say: return QStringLiteral("say");
    case Section::Condition: return QStringLiteral("condition");
    case Section::Action: return QStringLiteral("action");
    case Section::Goods: return QStringLiteral("goods");
    }
    return {};
}

// "kind:text" for each piece, in order; checks on the way that pieces lie in order inside the line.
QStringList describe(QStringView line, const LineReading &reading)
{
    QStringList pieces;
    int end = 0;
    for (const Piece &piece : reading.pieces) {
        if (piece.offset < end || piece.length <= 0 || piece.offset + piece.length > line.size())
            return {QStringLiteral("bad place %1+%2").arg(piece.offset).arg(piece.length)};
        end = piece.offset + piece.length;
        pieces.append(kindName(piece.kind) + u':' + pieceText(line, piece).toString());
    }
    return pieces;
}

} // namespace

class TestScriptReader : public QObject
{
    Q_OBJECT
private slots:
    void pieces_data();
    void pieces();
    void sectionsFollowTheHeaders();
    void labelsOfAText();
    void pieceAtAColumn();
    void npcListsNameTheirScripts_data();
    void npcListsNameTheirScripts();
};

void TestScriptReader::pieces_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<Section>("before");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("sectionAfter");

    const auto say = Section::Say, act = Section::Action, cond = Section::Condition, out = Section::Outside;
    QTest::newRow("label") << "[@main]" << out << QStringList{"definition:@main"} << "say";
    QTest::newRow("label, blanks, capitals, flag") << "  [ @Main ] TRUE" << act << QStringList{"definition:@Main"} << "say";
    QTest::newRow("label, stray bracket") << "[@提升法师技能]]" << say << QStringList{"definition:@提升法师技能"} << "say";
    QTest::newRow("label, comment after") << "[@s_repair] ;特修" << say << QStringList{"definition:@s_repair", "comment:;特修"} << "say";
    QTest::newRow("label without ]") << "[@broken" << act << QStringList{} << "say";
    QTest::newRow("goods") << "[Goods]" << say << QStringList{"header:Goods"} << "goods";
    QTest::newRow("goods line") << "屠龙 1 0" << Section::Goods << QStringList{} << "goods";
    QTest::newRow("#IF") << "#IF" << say << QStringList{"header:#IF"} << "condition";
    QTest::newRow("#or, comment") << "#or ;任一条件" << say << QStringList{"header:#or", "comment:;任一条件"} << "condition";
    QTest::newRow("#ElseAct") << " #ElseAct" << cond << QStringList{"header:#ElseAct"} << "action";
    QTest::newRow("#elsesay") << "#elsesay" << act << QStringList{"header:#elsesay"} << "say";
    QTest::newRow("#call") << "#CALL [\\天下第一\\男战士.txt] @天下第一战男" << act
                           << QStringList{"header:#CALL", "path:\\天下第一\\男战士.txt", "reference:@天下第一战男"} << "action";
    QTest::newRow("#call, doubled backslash, comment") << "#call [ \\\\任务\\a.txt ]  @x ;调用" << say
                                                       << QStringList{"header:#call", "path:\\\\任务\\a.txt", "reference:@x", "comment:;调用"}
                                                       << "action";
    QTest::newRow("other directive") << "#INCLUDE 常量.txt" << act << QStringList{"header:#INCLUDE", "argument:常量.txt"} << "action";
    QTest::newRow("goto") << "goto @next_step" << act << QStringList{"command:goto", "reference:@next_step"} << "action";
    QTest::newRow("GOTO, comment") << "GOTO @x ;返回" << act << QStringList{"command:GOTO", "reference:@x", "comment:;返回"} << "action";
    QTest::newRow("delaygoto") << "DELAYGOTO 60000 @删除入口" << act
                               << QStringList{"command:DELAYGOTO", "number:60000", "reference:@删除入口"} << "action";
    QTest::newRow("delaycall") << "  DelayCall 2000 @庆典蛋糕1" << act
                               << QStringList{"command:DelayCall", "number:2000", "reference:@庆典蛋糕1"} << "action";
    QTest::newRow("goto with arguments") << "GOTO @回城石触发(永恒主城,311,328,10)" << act
                                         << QStringList{"command:GOTO", "reference:@回城石触发", "argument:(永恒主城,311,328,10)"} << "action";
    QTest::newRow("arguments with a blank and a variable, comment") << "delaygoto 100 @x(a b,<$STR(S1)>) ;返回" << act
        << QStringList{"command:delaygoto", "number:100", "reference:@x", "argument:(a b,", "variable:<$STR(S1)>",
                       "argument:)", "comment:;返回"}
        << "action";
    QTest::newRow("goto a variable") << "goto <$STR(S$装备回收返回)>" << act
                                     << QStringList{"command:goto", "reference:<$STR(S$装备回收返回)>"} << "action";
    QTest::newRow("mov of a label is no jump") << "MOV S$返回 @沃玛装备" << act
                                               << QStringList{"command:MOV", "variable:S$返回", "argument:@沃玛装备"} << "action";
    QTest::newRow("condition") << "checkgold > 99" << cond << QStringList{"command:checkgold", "argument:>", "number:99"} << "condition";
    QTest::newRow("sign and number") << "GAMEGOLD - 10" << act << QStringList{"command:GAMEGOLD", "argument:-", "number:10"} << "action";
    QTest::newRow("negative number") << "GETITEMADDVALUE -1 0 <$STR(P10)> ;攻击" << act
                                     << QStringList{"command:GETITEMADDVALUE", "number:-1", "number:0", "variable:<$STR(P10)>", "comment:;攻击"}
                                     << "action";
    QTest::newRow("variable with a blank inside") << "COMPARETEXT <$BOXITEM[0].STDMODE> 22" << cond
                                                  << QStringList{"command:COMPARETEXT", "variable:<$BOXITEM[0].STDMODE>", "number:22"}
                                                  << "condition";
    QTest::newRow("message with variables") << "SENDMSG 1 【<$USERNAME>】在%m(%x:%y)放烟花" << act
                                            << QStringList{"command:SENDMSG", "number:1", "argument:【", "variable:<$USERNAME>",
                                                           "argument:】在", "variable:%m", "argument:(", "variable:%x",
                                                           "argument::", "variable:%y", "argument:)放烟花"}
                                            << "action";
    QTest::newRow("command for the player named in S99")
        << "S99.CheckOnline" << cond << QStringList{"variable:S99", "command:CheckOnline"} << "condition";
    QTest::newRow("command for the player named in a variable")
        << "<$STR(S99)>.give 金创药 1" << act
        << QStringList{"variable:<$STR(S99)>", "command:give", "argument:金创药", "number:1"} << "action";
    QTest::newRow("hero's command") << "H.CHECKLEVEL 30" << cond << QStringList{"command:CHECKLEVEL", "number:30"}
                                    << "condition";
    QTest::newRow("NOT, blanks") << " NOT\t checkitem 金币 1" << cond
                                 << QStringList{"command:checkitem", "argument:金币", "number:1"} << "condition";
    QTest::newRow("not alone is the word")
        << "not ;否" << cond << QStringList{"command:not", "comment:;否"} << "condition";
    QTest::newRow("a dot elsewhere is no prefix")
        << "x1.5 2" << act << QStringList{"command:x1.5", "number:2"} << "action";
    QTest::newRow("command before any label") << "take 物品名字 数量" << out
                                              << QStringList{"command:take", "argument:物品名字", "argument:数量"} << "outside";
    QTest::newRow("link where a command belongs") << "<关闭/@exit>" << act << QStringList{"link:关闭", "reference:@exit"} << "action";
    QTest::newRow("three links") << "<传送到比奇城/@bq>  <传送到沃玛/@wm>  <离开/@exit>\\" << say
                                 << QStringList{"link:传送到比奇城", "reference:@bq", "link:传送到沃玛", "reference:@wm",
                                                "link:离开", "reference:@exit"}
                                 << "say";
    QTest::newRow("link with blank before slash") << "<女战士 /@CREATEHERO_WARR_WOM>" << say
                                                  << QStringList{"link:女战士 ", "reference:@CREATEHERO_WARR_WOM"} << "say";
    QTest::newRow("link with a parameter") << "<确定/@ok,1>" << say << QStringList{"link:确定", "reference:@ok", "argument:1"} << "say";
    QTest::newRow("link with a colour") << "<确定/@ok/FCOLOR=250>" << say
                                        << QStringList{"link:确定", "reference:@ok", "markup:/FCOLOR=250"} << "say";
    QTest::newRow("link to a variable label") << "<返回/@<$STR(S$装备回收返回)>>" << say
                                              << QStringList{"link:返回", "reference:@<$STR(S$装备回收返回)>"} << "say";
    QTest::newRow("link with arguments") << "<ItemShow:35:0:153:37:1/@购买盾牌(铂金盾牌,6400000)>" << say
                                         << QStringList{"link:ItemShow:35:0:153:37:1", "reference:@购买盾牌", "argument:(铂金盾牌,6400000)"}
                                         << "say";
    QTest::newRow("link with markup") << "<&Text:金币:160:297/@70_金币{FCOLOR=245}>" << say
                                      << QStringList{"link:&Text:金币:160:297", "reference:@70_金币", "markup:{FCOLOR=245}"} << "say";
    QTest::newRow("link with markup left open") << "<&Text/@70_金币{FCOLOR=245>" << say
                                                << QStringList{"link:&Text", "reference:@70_金币", "markup:{FCOLOR=245"} << "say";
    QTest::newRow("input link") << "<输入名字:/@@InPutString99>" << say << QStringList{"link:输入名字:", "reference:@@InPutString99"} << "say";
    QTest::newRow("colour markup and a link") << "<注意，/AUTOCOLOR=254,251>请点<确定/@ok>" << say
                                              << QStringList{"link:注意，", "markup:/AUTOCOLOR=254,251", "link:确定", "reference:@ok"}
                                              << "say";
    QTest::newRow("variable in dialogue") << "等你到了<$LEVEL>级再来" << say << QStringList{"variable:<$LEVEL>"} << "say";
    QTest::newRow("semicolon in dialogue is text") << "价格;便宜 <买/@buy>" << say << QStringList{"link:买", "reference:@buy"} << "say";
    QTest::newRow("unclosed link") << "<取消传送,还原/@还\\ \\" << say << QStringList{} << "say";
    QTest::newRow("unclosed < before a link")
        << "<未完 <买/@buy>\\" << say << QStringList{"link:买", "reference:@buy"} << "say";
    QTest::newRow("two < closed by one >") << "<<a/@b>" << say << QStringList{"link:a", "reference:@b"} << "say";
    QTest::newRow("> with no < before it")
        << "a>b> <买/@buy>>" << say << QStringList{"link:买", "reference:@buy"} << "say";
    QTest::newRow("variable inside the link text")
        << "<<$USERNAME>的/@x,1/FCOLOR=250>" << say
        << QStringList{"variable:<$USERNAME>", "link:的", "reference:@x", "argument:1/FCOLOR=250"} << "say";
    QTest::newRow("unclosed variable, then a variable")
        << "SENDMSG 1 <$STR(A) <$USERNAME>" << act
        << QStringList{"command:SENDMSG", "number:1", "argument:<$STR(A) ", "variable:<$USERNAME>"} << "action";
    QTest::newRow("comment") << "  ;goto @nowhere" << act << QStringList{"comment:;goto @nowhere"} << "action";
    QTest::newRow("slash comment") << "// 说明" << say << QStringList{"comment:// 说明"} << "say";
    QTest::newRow("brace") << "{" << say << QStringList{} << "say";
    QTest::newRow("brace, comment") << "} ;块结束" << act << QStringList{"comment:;块结束"} << "action";
    QTest::newRow("dialogue opening with markup") << "{<$NPCNAME>/FCOLOR=250}你好 <去/@go>" << say
                                                  << QStringList{"variable:<$NPCNAME>", "link:去", "reference:@go"} << "say";
    QTest::newRow("merchant setting") << "(@buy @sell @repair)" << out << QStringList{} << "outside";
    QTest::newRow("price rate") << "%100" << out << QStringList{} << "outside";
    QTest::newRow("blank") << " \t " << say << QStringList{} << "say";
}

void TestScriptReader::pieces()
{
    QFETCH(QString, line);
    QFETCH(Section, before);
    QFETCH(QStringList, expected);
    QFETCH(QString, sectionAfter);
    const LineReading reading = readLine(line, before);
    QCOMPARE(describe(line, reading), expected);
    QCOMPARE(sectionName(reading.sectionAfter), sectionAfter);

    // Read for the checks only, the line gives the same labels, paths, headers and commands.
    const auto forChecks = [](const QStringList &pieces) {
        QStringList kept;
        for (const QString &piece : pieces)
            if (QStringList{"header", "definition", "reference", "path", "command"}.contains(piece.section(u':', 0, 0)))
                kept.append(piece);
        return kept;
    };
    const LineReading labelsOnly = readLine(line, before, Detail::Labels);
    QCOMPARE(forChecks(describe(line, labelsOnly)), forChecks(expected));
    QCOMPARE(labelsOnly.kind, reading.kind);
    QCOMPARE(labelsOnly.sectionAfter, reading.sectionAfter);

    // Read only as far as a column, the pieces that start before it are the same.
    const auto startingBefore = [&line](const LineReading &read, int columns) {
        LineReading kept;
        for (const Piece &piece : read.pieces)
            if (piece.offset < columns)
                kept.pieces.append(piece);
        return describe(line, kept);
    };
    for (int columns = 0; columns <= line.size(); ++columns)
        QCOMPARE(startingBefore(readLineStart(line, before, columns), columns), startingBefore(reading, columns));

    // The section the line opens is the reader's, whatever stood before the line.
    for (Section other : {Section::Outside, Section::Say, Section::Condition, Section::Action, Section::Goods})
        QCOMPARE(sectionOpenedBy(line).value_or(other), readLine(line, other).sectionAfter);
}

void TestScriptReader::sectionsFollowTheHeaders()
{
    // The kind of each line of a block, read with the section the line before it left.
    const QStringList lines{"[@main]", "你好\\", "#IF", "checklevel 10", "#ACT", "give 屠龙 1",
                            ";注释", "#ELSESAY", "<离开/@exit>", "#CALL [\\a.txt] @a", "goto @b"};
    QList<LineKind> kinds;
    Section section = Section::Outside;
    for (const QString &line : lines) {
        const LineReading reading = readLine(line, section);
        kinds.append(reading.kind);
        section = reading.sectionAfter;
    }
    const QList<LineKind> expected{LineKind::Label, LineKind::Text, LineKind::Header, LineKind::Command,
                                   LineKind::Header, LineKind::Command, LineKind::Comment, LineKind::Header,
                                   LineKind::Text, LineKind::Call, LineKind::Command};
    QCOMPARE(kinds, expected);
    QCOMPARE(readLine(u"#ELSESAY", Section::Action).header, Header::ElseSay);
}

void TestScriptReader::labelsOfAText()
{
    // Every kind of line end the box keeps, a label inside a #call block, and [goods], which is none.
    const QString text = QStringLiteral("[@main]\r\n#act\r\n{\n[@Sub] TRUE\r[goods]\n 屠龙 1 0\r\n\r\n  [@最后]");
    const QList<LabelDefinition> found = labelDefinitions(text);
    QCOMPARE(found.size(), 3);
    QCOMPARE(found[0].name, QStringLiteral("@main"));
    QCOMPARE(found[0].line, 1);
    QCOMPARE(found[1].name, QStringLiteral("@Sub"));
    QCOMPARE(found[1].line, 4);
    QCOMPARE(found[2].name, QStringLiteral("@最后"));
    QCOMPARE(found[2].line, 8);

    QCOMPARE(findLabelDefinition(text, u"@sub"), 4);
    QCOMPARE(findLabelDefinition(text, u"@MAIN"), 1);
    QCOMPARE(findLabelDefinition(text, u"@最后"), 8);
    QCOMPARE(findLabelDefinition(text, u"goods"), 0);
    QCOMPARE(findLabelDefinition(text, u"@nowhere"), 0);
    QCOMPARE(findLabelDefinition(u"", u"@main"), 0);
}

void TestScriptReader::pieceAtAColumn()
{
    // Where the pointer rests or the caret stands: on a piece, just after it, or between pieces.
    const QString line = QStringLiteral("goto @next ;back");
    const LineReading reading = readLine(line, Section::Action);
    const auto at = [&](int column) {
        const Piece *piece = pieceAt(reading, column);
        return piece ? pieceText(line, *piece).toString() : QString();
    };
    QCOMPARE(at(0), QStringLiteral("goto"));
    QCOMPARE(at(4), QStringLiteral("goto")); // just after the word
    QCOMPARE(at(5), QStringLiteral("@next"));
    QCOMPARE(at(10), QStringLiteral("@next"));
    QCOMPARE(at(11), QStringLiteral(";back"));
    QCOMPARE(at(16), QStringLiteral(";back"));
    // Touching pieces: the one that starts at the column.
    const QString link = QStringLiteral("<a/@b>");
    const LineReading linkReading = readLine(link, Section::Say);
    QCOMPARE(pieceText(link, *pieceAt(linkReading, 1)).toString(), QStringLiteral("a"));
    QCOMPARE(pieceText(link, *pieceAt(linkReading, 3)).toString(), QStringLiteral("@b"));
    QVERIFY(!pieceAt(readLine(u"  ", Section::Say), 1));

    // A label's arguments belong to it as written, to the matching ")"; the name is what is looked up.
    const auto written = [](QStringView call) {
        const LineReading read = readLine(call, Section::Action);
        return labelAsWritten(call, read.pieces[1]).toString();
    };
    QCOMPARE(written(u"goto @a(b,(c),d) x"), QStringLiteral("@a(b,(c),d)"));
    QCOMPARE(written(u"goto @a(b"), QStringLiteral("@a"));
    QCOMPARE(written(u"goto @a"), QStringLiteral("@a"));
}

void TestScriptReader::npcListsNameTheirScripts_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("read"); // "line|name|map|script" for each line that names a script
    QTest::newRow("merchants, tabs, a folder, a commented line")
        << int(NpcListKind::Merchant)
        << QStringLiteral(";调用文件\t地图\tX\tY\t人物姓名\r\n比奇城/屠夫\t0102\t9\t7\t屠夫\t0\t11\r\n"
                          ";比奇城/杳水\t0109\t4\t8\t杳水店老板\r\n\r\n比奇城\\仓库 0 301 257 仓库保管员 0 9")
        << QStringList{"2|屠夫|0102|Market_Def/比奇城/屠夫-0102.txt", "5|仓库保管员|0|Market_Def/比奇城/仓库-0.txt"};
    QTest::newRow("fixed NPCs, spaces") << int(NpcListKind::Npcs)
                                        << QStringLiteral(";名称 代码 地图\n比奇国王           1     0122       29    32    0     8")
                                        << QStringList{"2|比奇国王|0122|Npc_Def/比奇国王-0122.txt"};
    QTest::newRow("robots") << int(NpcListKind::Robot) << QStringLiteral(";机器人名称\t脚本名称\n系统控制\tAUTORUNROBOT\n缺脚本")
                            << QStringList{"2|系统控制||Robot_def/AUTORUNROBOT.txt"};
    QTest::newRow("merchant without its look") << int(NpcListKind::Merchant) << QStringLiteral("比奇城/屠夫 0102 9 7 屠夫 0")
                                               << QStringList{};
    QTest::newRow("map quests") << int(NpcListKind::MapQuest) << QStringLiteral("3 [101] 1 鸡 * Q101 0")
                                << QStringList{"1|Q101|3|MapQuest_Def/Q101.txt"};
    QTest::newRow("map quests with a second flag") << int(NpcListKind::MapQuest)
                                                   << QStringLiteral("D401 [120] 1 [121] 0 骷髅 Q120 GROUP\n0 [1] 1 鸡")
                                                   << QStringList{"1|Q120|D401|MapQuest_Def/Q120.txt"};
}

void TestScriptReader::npcListsNameTheirScripts()
{
    QFETCH(int, kind);
    QFETCH(QString, text);
    QFETCH(QStringList, read);
    QStringList found;
    for (const NpcListLine &line : readNpcList(NpcListKind(kind), text))
        found << QStringLiteral("%1|%2|%3|%4").arg(line.line).arg(line.name, line.map, line.scriptPath);
    QCOMPARE(found, read);
}

QTEST_GUILESS_MAIN(TestScriptReader)
#include "test_script_reader.moc"
