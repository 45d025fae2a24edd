// The script box reading its script, in the real main window offscreen: colours of what is on
// screen, completion, explanations under the pointer, jumps to labels, find and replace, going to a
// line, the checker's window, and the line numbers. None of it may change what the box holds.
#include "app/scriptvocabulary.h"
#include "core/site.h"
#include "editor/backgroundwork.h"
#include "editor/editactions.h"
#include "editor/findreplacewindow.h"
#include "editor/mainwindow.h"
#include "editor/scriptbox.h"
#include "editor/scriptcolourer.h"
#include "editor/scriptcolours.h"
#include "editor/scriptfileactions.h"
#include "editor/scriptlines.h"
#include "editor/scriptpiece.h"
#include "platform/gbkcodec.h"

#include "activewindow.h"
#include "hostprocess.h"
#include "modalanswerer.h"
#include "testfiles.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QHelpEvent>
#include <QInputDialog>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QToolTip>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <future>

namespace {

QString kindName(script::PieceKind kind)
{
    switch (kind) {
    case script::PieceKind::Header: return QStringLiteral("header");
    case script::PieceKind::LabelDefinition: return QStringLiteral("definition");
    case script::PieceKind::LabelReference: return QStringLiteral("reference");
    case script::PieceKind::FilePath: return QStringLiteral("path");
    case script::PieceKind::Command: return QStringLiteral("command");
    case script::PieceKind::Argument: return QStringLiteral("argument");
    case script::PieceKind::Variable: return QStringLiteral("variable");
    case script::PieceKind::Number: return QStringLiteral("number");
    case script::PieceKind::LinkText: return QStringLiteral("link");
    case script::PieceKind::Markup: return QStringLiteral("markup");
    case script::PieceKind::Comment: return QStringLiteral("comment");
    }
    return {};
}

// "kind:text" for each coloured stretch of the line, the kind told by its colour.
QStringList colouredPieces(const QTextBlock &block)
{
    QStringList pieces;
    const QString text = block.text();
    for (const QTextLayout::FormatRange &range : block.layout()->formats()) {
        const QRgb colour = range.format.foreground().color().rgb() & 0xffffff;
        QString kind = QStringLiteral("?");
        for (const PieceColour &known : kPieceColours) {
            if (known.colour == colour) {
                kind = kindName(known.kind);
                break; // a path shares the colour of the label it names
            }
        }
        pieces << kind + u':' + text.mid(range.start, range.length);
    }
    return pieces;
}

QString lines(const QStringList &list) { return list.join(QStringLiteral("\r\n")); }

QDialog *referenceWindow()
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->windowTitle() == QStringLiteral("命令大全") && top->isVisible())
            return qobject_cast<QDialog *>(top);
    return nullptr;
}

// The words the 命令大全 list shows now.
QStringList shownWords(const QTreeWidget *list)
{
    QStringList words;
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget *>(list), QTreeWidgetItemIterator::NotHidden); *it; ++it) {
        const QString word = (*it)->data(0, Qt::UserRole).toString();
        if (!word.isEmpty() && !(*it)->parent()->isHidden() && !(*it)->parent()->parent()->isHidden())
            words << word;
    }
    return words;
}

} // namespace

class TestScriptBox : public QObject
{
    Q_OBJECT
    MainWindow *window = nullptr;
    ScriptBox *box = nullptr;
    std::unique_ptr<QTemporaryDir> dir;

    QString path(const QString &name) const { return dir->filePath(name); }
    // A new main window, shown and active: F1 and F12 are the menus' shortcuts and act only in the
    // active window, which a new window under Wine becomes a moment after it is shown.
    bool showNewWindow()
    {
        window = new MainWindow(defaultSite());
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->setVocabulary(programVocabulary());
        window->show();
        if (!QTest::qWaitForWindowExposed(window))
            return false;
        box = window->scriptBox();
        return makeActive(window);
    }
    // Draws the box now, as a screen would, and returns the colours of line `number` (1-based).
    QStringList colours(int number)
    {
        box->viewport()->repaint();
        return colouredPieces(box->document()->findBlockByNumber(number - 1));
    }
    // A key goes where the window system sends it: to the completion list while it is open.
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget *popup = QApplication::activePopupWidget();
        QTest::keyClick(popup ? popup : box, Qt::Key(key), modifiers);
    }
    void type(const QString &text)
    {
        for (QChar c : text) {
            QWidget *popup = QApplication::activePopupWidget();
            QTest::keyClicks(popup ? popup : box, QString(c));
        }
    }
    void caretAtEnd()
    {
        box->setFocus();
        box->moveCursor(QTextCursor::End);
    }
    QAction *menuItem(const QString &text) const
    {
        for (QAction *menu : window->menuBar()->actions())
            for (QAction *item : menu->menu()->actions())
                if (item->text() == text)
                    return item;
        return nullptr;
    }
    // The tooltip the box shows with the pointer resting on `column` of line `number`.
    QString explanationAt(int number, int column)
    {
        QToolTip::hideText();
        QTextCursor place(box->document()->findBlockByNumber(number - 1));
        place.setPosition(place.position() + column);
        const QPoint at = box->cursorRect(place).center() + QPoint(2, 0);
        QHelpEvent help(QEvent::ToolTip, at, box->viewport()->mapToGlobal(at));
        QApplication::sendEvent(box->viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    }

private slots:
    void init();
    void cleanup();

    void colours_data();
    void colours();
    void onlyLinesOnScreenAreColoured();
    void aLongLineIsColouredAtItsStart();
    void aSectionFarAboveIsFoundWithoutStalling();
    void anEditAboveChangesTheColoursBelow();
    void inputMethodTextKeepsItsUnderline();
    void theColouringChoiceIsRemembered();
    void readingFollowsTheDocumentOfAnOpen();

    void completion_data();
    void completion();
    void completionListShowsExplanations();

    void explanations_data();
    void explanations();

    void jumps_data();
    void jumps();
    void calledLabelsAreWhereTheCheckerSays_data();
    void calledLabelsAreWhereTheCheckerSays();
    void labelListGoesToTheChosenLabel();
    void labelListFilterLooksAtNamesOnly_data();
    void labelListFilterLooksAtNamesOnly();

    void replaceAllKeepsTheRuleTheLineEndsAndTheBytes();
    void findNextWrapsAndSaysWhenNothingIsFound();
    void goToLine_data();
    void goToLine();

    void checkerListsFaultsAndGoesToTheChosenOne();
    void checkerSaysWhenThereIsNoFault();
    void checkerListsWhatItCouldNotRead();
    void longWorkKeepsTheWindowAliveAndCanBeGivenUp();

    void lineNumbersStayInsideTheBox();

    void commandReferenceFindsAndInserts();
    void commandReferenceOpensAtTheWordAndWhereItWasLeft();
};

void TestScriptBox::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    QVERIFY(showNewWindow());
    box->setColouring(true);
}

void TestScriptBox::cleanup()
{
    QToolTip::hideText();
    box->document()->setModified(false);
    delete window;
    window = nullptr;
}

void TestScriptBox::colours_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("line");
    QTest::addColumn<QStringList>("expected");
    const QString npc = lines({"[@main]", "#if", "checkgold > 100", "#act", "take 金币 100 ;收钱", "goto @next",
                               "#say", "欢迎<$username>！<传送/@next> <离开/@exit>\\", "give 屠龙 1", "#elseact",
                               "gvie 屠龙 1", "#call [\\任务\\a.txt] @任务", "[goods]", "屠龙 1 0", "[@next]",
                               "<确定/@ok/fcolor=250>", "#include 常量.txt", "#act", "mov s$名字 你好"});
    const QString prefixes = lines(
        {"[@main]", "#if", "not checkgold 100", "#act", "s99.give 屠龙 1", "mapmove 3 330 330"});
    QTest::newRow("label") << npc << 1 << QStringList{"definition:@main"};
    QTest::newRow("header") << npc << 2 << QStringList{"header:#if"};
    QTest::newRow("known condition, number") << npc << 3 << QStringList{"command:checkgold", "number:100"};
    QTest::newRow("command, comment") << npc << 5 << QStringList{"command:take", "number:100", "comment:;收钱"};
    QTest::newRow("jump") << npc << 6 << QStringList{"command:goto", "reference:@next"};
    QTest::newRow("dialogue: variable and links")
        << npc << 8 << QStringList{"variable:<$username>", "link:传送", "reference:@next", "link:离开", "reference:@exit"};
    QTest::newRow("a command word in dialogue is text") << npc << 9 << QStringList{};
    QTest::newRow("a misspelt command stays black") << npc << 11 << QStringList{"number:1"};
    QTest::newRow("#call") << npc << 12 << QStringList{"header:#call", "reference:\\任务\\a.txt", "reference:@任务"};
    QTest::newRow("goods") << npc << 14 << QStringList{};
    QTest::newRow("link with a colour") << npc << 16 << QStringList{"link:确定", "reference:@ok", "markup:/fcolor=250"};
    QTest::newRow("directive the reference knows") << npc << 17 << QStringList{"header:#include"};
    QTest::newRow("named variable, command the program knows") << npc << 19 << QStringList{"command:mov", "variable:s$名字"};
    QTest::newRow("the word after NOT") << prefixes << 3 << QStringList{"command:checkgold", "number:100"};
    QTest::newRow("the word after a player's variable")
        << prefixes << 5 << QStringList{"variable:s99", "command:give", "number:1"};
    QTest::newRow("a word only the reference knows")
        << prefixes << 6 << QStringList{"command:mapmove", "number:3", "number:330", "number:330"};
}

void TestScriptBox::colours()
{
    QFETCH(QString, script);
    QFETCH(int, line);
    QFETCH(QStringList, expected);
    box->setScriptText(script);
    QCOMPARE(colours(line), expected);
    // The colours are the layout's alone: the text and its line ends stay as they were.
    QCOMPARE(box->scriptText(), script);
}

void TestScriptBox::onlyLinesOnScreenAreColoured()
{
    QStringList script;
    for (int i = 0; i < 30000; ++i)
        script << (i % 3 ? QStringLiteral("give 屠龙 %1").arg(i) : QStringLiteral("#act"));
    box->setScriptText(lines(script));
    QCOMPARE(colours(2), (QStringList{"command:give", "number:1"}));
    const QTextBlock far = box->document()->findBlockByNumber(20000);
    QVERIFY(far.layout()->formats().isEmpty());
    box->goToLine(20001);
    QCOMPARE(colours(20001), (QStringList{"command:give", "number:20000"}));

    // Turned off, the lines on screen lose their colours; turned on, they get them back.
    box->setColouring(false);
    QCOMPARE(colours(20001), QStringList{});
    box->setColouring(true);
    QCOMPARE(colours(20001), (QStringList{"command:give", "number:20000"}));
    QCOMPARE(box->scriptText(), lines(script));
}

void TestScriptBox::aLongLineIsColouredAtItsStart()
{
    // The colours stop at a column: a piece that runs past it is coloured up to it, the rest is plain.
    const QString start = QStringLiteral("<开始/@b>");
    const QString line = start + QString(ScriptColourer::kColouredColumns - 2 - start.size(), u'x')
        + QStringLiteral("<传送/@去处> ").repeated(1000);
    const QString script = lines(QStringList{"[@main]", line} + QStringList(300, QStringLiteral("你好")));
    box->setScriptText(script);
    QCOMPARE(colours(2), (QStringList{"link:开始", "reference:@b", "link:传"}));
    // Scrolled out of sight, the line lets go of its glyphs; back in sight, it is laid out and drawn
    // in its colours again.
    box->goToLine(300);
    box->viewport()->repaint();
    QCOMPARE(box->document()->findBlockByNumber(1).layout()->lineCount(), 0);
    box->goToLine(2);
    QCOMPARE(colours(2), (QStringList{"link:开始", "reference:@b", "link:传"}));
    QCOMPARE(box->document()->findBlockByNumber(1).layout()->lineCount(), 1);
    QCOMPARE(box->scriptText(), script);
}

void TestScriptBox::aSectionFarAboveIsFoundWithoutStalling()
{
    // Goods lines far past what one search reads: they are read on after the first drawing, and
    // the last line ends up in the goods section, where "give" is no command.
    const int goods = 2 * ScriptLines::kLinesReadPerSearch + 100;
    QStringList script{QStringLiteral("[goods]")};
    for (int i = 0; i < goods; ++i)
        script << QStringLiteral("give 1 0");
    box->setScriptText(lines(script));
    box->goToLine(goods + 1);
    box->viewport()->repaint();
    QTRY_COMPARE(colouredPieces(box->document()->lastBlock()), QStringList{});
    // The same lines after #act are commands.
    box->setScriptText(QStringLiteral("#act\r\n") + lines(script.mid(1)));
    box->goToLine(goods + 1);
    QTRY_COMPARE(colours(goods + 1), (QStringList{"command:give", "number:1", "number:0"}));
}

void TestScriptBox::anEditAboveChangesTheColoursBelow()
{
    box->setScriptText(lines({"[@main]", "#say", "give 屠龙 1"}));
    QCOMPARE(colours(3), QStringList{});
    QTextCursor caret(box->document()->findBlockByNumber(2));
    box->setTextCursor(caret);
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("#ACT"));
    press(Qt::Key_Escape); // the completion list, if it opened
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(box->scriptText(), lines({"[@main]", "#say", "#act", "give 屠龙 1"}));
    QCOMPARE(colours(3), QStringList{"header:#act"});
    QCOMPARE(colours(4), (QStringList{"command:give", "number:1"}));
}

void TestScriptBox::inputMethodTextKeepsItsUnderline()
{
    box->setScriptText(lines({"#act", "give  1"}));
    box->setFocus();
    QTextCursor caret(box->document()->findBlockByNumber(1));
    caret.setPosition(caret.position() + 5);
    box->setTextCursor(caret);
    // Composing 屠龙 from its pinyin: the composed text is underlined and not yet in the script.
    QTextCharFormat underline;
    underline.setFontUnderline(true);
    QInputMethodEvent compose(QStringLiteral("tulong"), {{QInputMethodEvent::TextFormat, 0, 6, underline}});
    QApplication::sendEvent(box, &compose);
    box->viewport()->repaint();
    const QList<QTextLayout::FormatRange> formats = box->document()->findBlockByNumber(1).layout()->formats();
    QStringList described;
    for (const QTextLayout::FormatRange &range : formats)
        described << QStringLiteral("%1+%2%3").arg(range.start).arg(range.length).arg(range.format.fontUnderline() ? "_" : "");
    // "give" at 0, the composition at 5, "1" after it at 5 + 6 + 1.
    QCOMPARE(described, (QStringList{"0+4", "12+1", "5+6_"}));
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("屠龙"));
    QApplication::sendEvent(box, &commit);
    QCOMPARE(box->scriptText(), lines({"#act", "give 屠龙 1"}));
    QCOMPARE(colours(2), (QStringList{"command:give", "number:1"}));
}

void TestScriptBox::readingFollowsTheDocumentOfAnOpen()
{
    // An open fills a document of its own; a cancelled one gives the box its old document back.
    QVERIFY(writeFile(path("npc.txt"), gbk::encode(lines({"[@main]", "#act", "give 屠龙 1", "goto @b", "[@b]"}))));
    QVERIFY(window->fileActions()->openScriptFile(path("npc.txt")));
    QCOMPARE(colours(3), (QStringList{"command:give", "number:1"}));
    QTextCursor onB(box->document()->findBlockByNumber(3));
    onB.movePosition(QTextCursor::EndOfBlock);
    QVERIFY(box->jumpToLabelAt(onB));
    QCOMPARE(box->textCursor().blockNumber(), 4);

    box->beginReplacement();
    box->appendToReplacement(scriptPieceOf(lines({"[@main]", "#say", "give 屠龙 1", ""})));
    QCOMPARE(colours(3), QStringList{}); // dialogue in the document being filled
    box->abandonReplacement();
    QCOMPARE(colours(3), (QStringList{"command:give", "number:1"}));
    QTextCursor caret(box->document()->findBlockByNumber(1));
    box->setTextCursor(caret);
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("#if\r"));
    QCOMPARE(colours(2), QStringList{"header:#if"});
    QCOMPARE(box->scriptText(), lines({"[@main]", "#if", "#act", "give 屠龙 1", "goto @b", "[@b]"}));
}

void TestScriptBox::theColouringChoiceIsRemembered()
{
    QAction *colouring = menuItem(QStringLiteral("语法着色"));
    QVERIFY(colouring && colouring->isCheckable());
    colouring->setChecked(true);
    colouring->trigger();
    QVERIFY(!box->colouring());
    {
        MainWindow next(defaultSite());
        QVERIFY(!next.scriptBox()->colouring());
    }
    colouring->trigger();
    QVERIFY(box->colouring());
    MainWindow next(defaultSite());
    QVERIFY(next.scriptBox()->colouring());
}

void TestScriptBox::completion_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("offered");
    QTest::addColumn<QList<int>>("keys"); // pressed after typing
    QTest::addColumn<QString>("after");
    QTest::newRow("Enter takes the first") << "#if\r\n" << "checkgo" << true << QList<int>{Qt::Key_Return} << "#if\r\ncheckgold";
    QTest::newRow("Tab takes the chosen one")
        << "[@main]\r\n" << "#els" << true << QList<int>{Qt::Key_Down, Qt::Key_Tab} << "[@main]\r\n#elsesay";
    QTest::newRow("capitals typed, small letters taken")
        << "#act\r\n" << "GIV" << true << QList<int>{Qt::Key_Return} << "#act\r\ngive";
    QTest::newRow("indented") << "#act\r\n"
                              << "  recallpo" << true << QList<int>{Qt::Key_Return} << "#act\r\n  recallpointmove";
    QTest::newRow("under #if the conditions first")
        << "#if\r\n"
        << "c" << true << QList<int>{Qt::Key_Return} << "#if\r\ncastlechangeday";
    QTest::newRow("under #act the actions first")
        << "#if\r\n#act\r\n"
        << "c" << true << QList<int>{Qt::Key_Return} << "#if\r\n#act\r\ncalcpercent";
    QTest::newRow("after NOT") << "#if\r\n"
                               << "not checkgo" << true << QList<int>{Qt::Key_Return} << "#if\r\nnot checkgold";
    QTest::newRow("after a prefix") << "#act\r\n"
                                    << "H.mapm" << true << QList<int>{Qt::Key_Return} << "#act\r\nh.mapmove";
    QTest::newRow("Escape closes, Enter then breaks the line")
        << "#act\r\n" << "giv" << true << QList<int>{Qt::Key_Escape, Qt::Key_Return} << "#act\r\ngiv\r\n";
    QTest::newRow("no list in dialogue")
        << "[@main]\r\n" << "give" << false << QList<int>{Qt::Key_Return} << "[@main]\r\ngive\r\n";
    QTest::newRow("no list after the first word")
        << "#act\r\n" << "give tak" << false << QList<int>{Qt::Key_Return} << "#act\r\ngive tak\r\n";
    QTest::newRow("no list for a word typed in full")
        << "#act\r\n" << "goto" << false << QList<int>{Qt::Key_Return} << "#act\r\ngoto\r\n";
}

void TestScriptBox::completion()
{
    QFETCH(QString, before);
    QFETCH(QString, typed);
    QFETCH(bool, offered);
    QFETCH(QList<int>, keys);
    QFETCH(QString, after);
    box->setScriptText(before);
    caretAtEnd();
    type(typed);
    if (offered)
        QTRY_VERIFY(box->completionList() && box->completionList()->isVisible());
    else
        QVERIFY(!box->completionList() || !box->completionList()->isVisible());
    for (int key : keys)
        press(key);
    QCOMPARE(box->scriptText(), after);
    QVERIFY(!box->completionList() || !box->completionList()->isVisible());
}

void TestScriptBox::completionListShowsExplanations()
{
    box->setScriptText(QStringLiteral("#act\r\n"));
    caretAtEnd();
    type(QStringLiteral("takeo"));
    QTRY_VERIFY(box->completionList() && box->completionList()->isVisible());
    const QAbstractItemModel *shown = box->completionList()->model();
    QStringList rows;
    for (int row = 0; row < shown->rowCount(); ++row)
        rows << shown->index(row, 0).data().toString();
    // Each word in its form, then what it does.
    QCOMPARE(rows,
             (QStringList{"takeoffitem 位置    脱下身上某个位置的装备。",
                          "takeonitem 物品名 位置    把物品穿戴到身上指定位置。"}));
    // Taking a word is one step of undo: the typed start comes back.
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    QCOMPARE(box->scriptText(), QStringLiteral("#act\r\ntakeonitem"));
    box->undo();
    QCOMPARE(box->scriptText(), QStringLiteral("#act\r\ntakeo"));
}

void TestScriptBox::explanations_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("expected"); // parts of the tooltip; none: no tooltip
    QTest::newRow("known command") << 3 << 1 << QStringList{"take", "take 物品名 数量",    "从背包里收走物品",
                                                            "例：", "如：take 圣战戒指 1", "执行脚本命令代码"};
    QTest::newRow("the word after NOT") << 9 << 6 << QStringList{"checkitem 物品名 数量", "检查背包里"};
    QTest::newRow("a word only the reference knows")
        << 11 << 2 << QStringList{"mapmove 地图号 X坐标 Y坐标", "mapmove 3 330 330"};
    QTest::newRow("a note where engines differ") << 12 << 2 << QStringList{"delaygoto", "因引擎而异"};
    QTest::newRow("header") << 2 << 2 << QStringList{"#act", "执行命令", "常用脚本功能"};
    QTest::newRow("label the server answers") << 4 << 5 << QStringList{"@exit", "关闭对话框", "F12"};
    QTest::newRow("label of the script") << 4 << 17 << QStringList{"@next", "F12"};
    QTest::newRow("link text") << 4 << 2 << QStringList{};
    QTest::newRow("event label") << 5 << 3 << QStringList{"@playlevelup", "人物升级时执行"};
    QTest::newRow("unknown command") << 7 << 1 << QStringList{};
    QTest::newRow("argument") << 3 << 7 << QStringList{};
    QTest::newRow("past the end of the line") << 2 << 30 << QStringList{};
    QTest::newRow("a bare @: no jump offered") << 13 << 6 << QStringList{};
}

void TestScriptBox::explanations()
{
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(QStringList, expected);
    box->setScriptText(lines({"[@main]", "#act", "take 圣战戒指 1", "<离开/@exit> <下一步/@next>", "[@PlayLevelUp]",
                              "#act", "gvie 屠龙 1", "#if", "not checkitem 屠龙 1", "#act", "mapmove 3 330 330",
                              "delaygoto 1000 @main", "goto @"}));
    const QString shown = explanationAt(line, column);
    if (expected.isEmpty()) {
        QCOMPARE(shown, QString());
        return;
    }
    for (const QString &part : expected)
        QVERIFY2(shown.contains(part), qPrintable(shown));
}

void TestScriptBox::jumps_data()
{
    QTest::addColumn<int>("line");    // where the caret or the pointer is
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("click");  // Ctrl+click instead of F12
    QTest::addColumn<int>("landing"); // the line the caret lands on; 0: it stays
    QTest::addColumn<QString>("said"); // part of what the box says beside the caret
    QTest::newRow("goto, F12") << 3 << 7 << false << 9 << "";
    QTest::newRow("delaygoto") << 4 << 16 << false << 9 << "";
    QTest::newRow("link, Ctrl+click") << 5 << 8 << true << 9 << "";
    QTest::newRow("input box runs the label without one @") << 6 << 6 << false << 11 << "";
    QTest::newRow("undefined label") << 7 << 7 << false << 0 << "没有定义标签 @nowhere";
    QTest::newRow("label the server answers") << 5 << 17 << false << 0 << "关闭对话框";
    QTest::newRow("#call names another file") << 8 << 20 << false << 0 << "\\任务\\a.txt";
    QTest::newRow("no label at the caret") << 2 << 1 << false << 0 << "不是标签";
    QTest::newRow("goto with arguments") << 13 << 8 << false << 9 << "";
    QTest::newRow("link with markup, Ctrl+click") << 15 << 6 << true << 9 << "";
}

void TestScriptBox::jumps()
{
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(bool, click);
    QFETCH(int, landing);
    QFETCH(QString, said);
    const QString script = lines({"[@main]", "#act", "goto @next", "delaygoto 1000 @next", "<下一步/@next> <离开/@exit>",
                                  "<输入/@@inputstring1>", "goto @nowhere", "#call [\\任务\\a.txt] @任务", "[@next]",
                                  "你好", "[@inputstring1]", "#act", "goto @next(永恒主城,311,328)", "#say",
                                  "<买/@next{fcolor=245}>"});
    box->setScriptText(script);
    box->setFocus();
    QTextCursor place(box->document()->findBlockByNumber(line - 1));
    place.setPosition(place.position() + column);
    box->setTextCursor(place);
    QToolTip::hideText();
    if (click)
        QTest::mouseClick(box->viewport(), Qt::LeftButton, Qt::ControlModifier, box->cursorRect(place).center());
    else
        QTest::keyClick(box, Qt::Key_F12);
    if (landing) {
        QCOMPARE(box->textCursor().blockNumber() + 1, landing);
        QVERIFY(box->textCursor().selectedText().startsWith(u'@'));
        QVERIFY(!QToolTip::isVisible());
    } else {
        QCOMPARE(box->textCursor().blockNumber() + 1, line);
        QTRY_VERIFY(QToolTip::isVisible());
        QVERIFY2(QToolTip::text().contains(said), qPrintable(QToolTip::text()));
    }
    QCOMPARE(box->scriptText(), script);
}

void TestScriptBox::calledLabelsAreWhereTheCheckerSays_data()
{
    QTest::addColumn<int>("line");    // where the caret is
    QTest::addColumn<bool>("saved");  // the script is a file of the server folder
    QTest::addColumn<QString>("said"); // part of what the box says beside the caret
    QTest::newRow("#call, the file defines it") << 3 << true << "这个标签在 #call 调用的文件 \\公共\\a.txt 中";
    QTest::newRow("#call, the file lacks it") << 4 << true << "#call 的文件 \\公共\\a.txt 中没有标签 @没有";
    QTest::newRow("#call, no such file") << 5 << true << "#call 的文件 \\公共\\b.txt 不存在";
    QTest::newRow("goto a label that #call takes in") << 6 << true << "#call 的文件 \\公共\\b.txt 不存在";
    QTest::newRow("#call out of the server folder") << 7 << true << "路径超出服务端目录";
    QTest::newRow("a bare @") << 8 << true << "不是标签";
    QTest::newRow("a script not saved yet") << 3 << false << "不知道 #call 的文件 \\公共\\a.txt 在哪里";
}

void TestScriptBox::calledLabelsAreWhereTheCheckerSays()
{
    QFETCH(int, line);
    QFETCH(bool, saved);
    QFETCH(QString, said);
    const QString envir = path("Envir");
    QVERIFY(QDir().mkpath(envir + "/QuestDiary/公共") && QDir().mkpath(envir + "/Market_Def"));
    QVERIFY(writeFile(envir + "/QuestDiary/公共/a.txt", gbk::encode(u"[@有]\r\n{\r\n#act\r\nbreak\r\n}\r\n")));
    const QString script = lines({"[@main]", "#act", "#call [\\公共\\a.txt] @有", "#call [\\公共\\a.txt] @没有",
                                  "#call [\\公共\\b.txt] @y", "goto @y", "#call [\\..\\..\\x.txt] @z", "goto @"});
    if (saved) {
        QVERIFY(writeFile(envir + "/Market_Def/npc.txt", gbk::encode(script)));
        QVERIFY(window->fileActions()->openScriptFile(envir + "/Market_Def/npc.txt"));
    } else {
        box->setScriptText(script);
    }
    box->setFocus();
    QTextCursor place(box->document()->findBlockByNumber(line - 1));
    place.movePosition(QTextCursor::EndOfBlock);
    box->setTextCursor(place);
    QToolTip::hideText();
    QTest::keyClick(box, Qt::Key_F12);
    QCOMPARE(box->textCursor().blockNumber() + 1, line);
    QTRY_VERIFY(QToolTip::isVisible());
    QVERIFY2(QToolTip::text().contains(said), qPrintable(QToolTip::text()));
}

void TestScriptBox::labelListGoesToTheChosenLabel()
{
    box->setScriptText(lines({"[@main]", "<去/@第二>", "[@第一]", "你好", "[@第二]", "再见", "[@第三]"}));
    box->setFocus();
    QStringList shownAfterFiltering;
    ModalAnswerer answers({[&shownAfterFiltering](QWidget *modal) {
        auto *filter = modal->findChild<QLineEdit *>(QStringLiteral("筛选"));
        auto *list = modal->findChild<QListView *>(QStringLiteral("列表"));
        QVERIFY(filter && list);
        QCOMPARE(list->model()->rowCount(), 4);
        filter->insert(QStringLiteral("第二")); // Chinese comes from the input method
        for (int row = 0; row < list->model()->rowCount(); ++row)
            shownAfterFiltering << list->model()->index(row, 0).data().toString();
        QTest::keyClick(filter, Qt::Key_Return);
    }});
    QTest::keyClick(box, Qt::Key_L, Qt::ControlModifier);
    QVERIFY(answers.finished());
    QCOMPARE(shownAfterFiltering, QStringList{QStringLiteral("[@第二]　　第 5 行")});
    QVERIFY(answers.seen().value(0).startsWith(QStringLiteral("标签列表|标题=脚本中有 4 个标签")));
    QCOMPARE(box->textCursor().blockNumber(), 4);
    QCOMPARE(box->textCursor().selectedText(), QStringLiteral("@第二"));
}

void TestScriptBox::labelListFilterLooksAtNamesOnly_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("shown");
    const QString go5 = QStringLiteral("[@go5]　　第 7 行");
    QTest::newRow("a digit of a name, not of a line number") << "5" << QStringList{go5};
    QTest::newRow("capitals") << "GO" << QStringList{go5};
    QTest::newRow("Chinese") << "第" << QStringList{"[@第一]　　第 3 行", "[@第二]　　第 5 行", "[@第三]　　第 8 行"};
    QTest::newRow("more typed after a first key") << "第二" << QStringList{"[@第二]　　第 5 行"};
    QTest::newRow("words of the entry around the name") << "行" << QStringList{};
}

void TestScriptBox::labelListFilterLooksAtNamesOnly()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, shown);
    box->setScriptText(lines({"[@main]", "<去/@第二>", "[@第一]", "你好", "[@第二]", "再见", "[@go5]", "[@第三]"}));
    QStringList seen;
    ModalAnswerer answers({[&](QWidget *modal) {
        auto *filter = modal->findChild<QLineEdit *>(QStringLiteral("筛选"));
        auto *list = modal->findChild<QListView *>(QStringLiteral("列表"));
        QVERIFY(filter && list);
        for (int end = 1; end <= typed.size(); ++end) // a key at a time, as typed
            filter->setText(typed.left(end));
        for (int row = 0; row < list->model()->rowCount(); ++row)
            seen << list->model()->index(row, 0).data().toString();
        modal->close();
    }});
    window->editActions()->listLabels();
    QVERIFY(answers.finished());
    QCOMPARE(seen, shown);
}

void TestScriptBox::replaceAllKeepsTheRuleTheLineEndsAndTheBytes()
{
    // Every line end kind, GBK text, a character whose second byte looks like a capital letter
    // (0x81 0x41), and a stray byte that is no GBK.
    QByteArray bytes = gbk::encode(QStringLiteral("[@main]\r\n#act\ngive "));
    bytes += QByteArray("\x81\x41 1\r", 5) + gbk::encode(QStringLiteral("give 屠龙 1\r\n;give")) + QByteArray("\x80\n\ngive");
    QVERIFY(writeFile(path("in.txt"), bytes));
    QVERIFY(window->fileActions()->openScriptFile(path("in.txt")));
    box->setFocus();

    QTest::keyClick(box, Qt::Key_H, Qt::ControlModifier);
    FindReplaceWindow *find = window->editActions()->findWindow();
    QVERIFY(find && find->isVisible());
    QCOMPARE(find->windowTitle(), QStringLiteral("替换"));
    QTest::keyClicks(find->findField(), QStringLiteral("GIVE"));
    QTest::keyClicks(find->findChild<QLineEdit *>(QStringLiteral("替换为")), QStringLiteral("TAKE"));
    find->findChild<QCheckBox *>(QStringLiteral("全字匹配"))->setChecked(true);
    find->findChild<QPushButton *>(QStringLiteral("全部替换"))->click();
    QCOMPARE(find->findChild<QLabel *>(QStringLiteral("查找结果"))->text(), QStringLiteral("已替换 4 处。可以用 Ctrl+Z 撤销。"));

    QByteArray replaced = bytes;
    replaced.replace("give", "take");
    QVERIFY(window->fileActions()->saveScriptFile(path("replaced.txt")));
    QCOMPARE(readFile(path("replaced.txt")), replaced);

    // One undo takes all of it back, to the file's bytes.
    box->undo();
    QVERIFY(window->fileActions()->saveScriptFile(path("undone.txt")));
    QCOMPARE(readFile(path("undone.txt")), bytes);
    box->redo();
    QVERIFY(window->fileActions()->saveScriptFile(path("redone.txt")));
    QCOMPARE(readFile(path("redone.txt")), replaced);

    // One replacement at a time: the first match is selected, then replaced and the next selected.
    box->undo();
    box->moveCursor(QTextCursor::Start);
    find->findChild<QPushButton *>(QStringLiteral("替换"))->click();
    QCOMPARE(box->textCursor().selectedText(), QStringLiteral("give"));
    QCOMPARE(box->textCursor().blockNumber(), 2);
    find->findChild<QPushButton *>(QStringLiteral("替换"))->click();
    QCOMPARE(box->document()->findBlockByNumber(2).text().left(4), QStringLiteral("take"));
    QCOMPARE(box->textCursor().blockNumber(), 3);
    box->undo();
    QVERIFY(window->fileActions()->saveScriptFile(path("one-undone.txt")));
    QCOMPARE(readFile(path("one-undone.txt")), bytes);
}

void TestScriptBox::findNextWrapsAndSaysWhenNothingIsFound()
{
    box->setScriptText(lines({"goto @a", "give", "goto @b"}));
    box->setFocus();
    box->moveCursor(QTextCursor::Start);
    QTest::keyClick(box, Qt::Key_F, Qt::ControlModifier);
    FindReplaceWindow *find = window->editActions()->findWindow();
    QVERIFY(find && find->isVisible());
    QCOMPARE(find->windowTitle(), QStringLiteral("查找"));
    QVERIFY(!find->findChild<QPushButton *>(QStringLiteral("全部替换"))->isVisible());
    auto *result = find->findChild<QLabel *>(QStringLiteral("查找结果"));
    QTest::keyClicks(find->findField(), QStringLiteral("goto"));
    QTest::keyClick(find->findField(), Qt::Key_Return);
    QCOMPARE(box->textCursor().blockNumber(), 0);
    QTest::keyClick(box, Qt::Key_F3);
    QCOMPARE(box->textCursor().blockNumber(), 2);
    QTest::keyClick(box, Qt::Key_F3);
    QCOMPARE(box->textCursor().blockNumber(), 0);
    QVERIFY(result->text().contains(QStringLiteral("另一头")));
    QTest::keyClick(box, Qt::Key_F3, Qt::ShiftModifier);
    QCOMPARE(box->textCursor().blockNumber(), 2);
    find->findField()->setText(QStringLiteral("mongen"));
    QTest::keyClick(box, Qt::Key_F3);
    QCOMPARE(result->text(), QStringLiteral("找不到“mongen”。"));
    QCOMPARE(box->textCursor().blockNumber(), 2);
}

void TestScriptBox::goToLine_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("line");    // where the caret goes, 1-based
    QTest::addColumn<QString>("told"); // the message that follows, if any
    QTest::newRow("a line of the script") << QStringLiteral("321") << 321 << QString();
    QTest::newRow("beyond the last line") << QStringLiteral("999999") << 500
                                          << QStringLiteral("转到行|脚本只有 500 行，没有第 999999 行。已转到最后一行。|NoIcon|Ok");
}

void TestScriptBox::goToLine()
{
    QFETCH(QString, typed);
    QFETCH(int, line);
    QFETCH(QString, told);
    QStringList script;
    for (int i = 1; i <= 500; ++i)
        script << QStringLiteral("line %1").arg(i);
    box->setScriptText(lines(script));
    box->setFocus();
    QString offered;
    ModalAnswerer answers({[&offered, typed](QWidget *modal) {
        auto *dialog = qobject_cast<QInputDialog *>(modal);
        QVERIFY(dialog);
        offered = dialog->labelText();
        auto *number = dialog->findChild<QSpinBox *>();
        QVERIFY(number);
        number->selectAll();
        QTest::keyClicks(number, typed);
        QTest::keyClick(number, Qt::Key_Return);
    }});
    if (!told.isEmpty())
        answers.plan(QStringLiteral("Ok"));
    QTest::keyClick(box, Qt::Key_G, Qt::ControlModifier);
    QVERIFY(answers.finished());
    QCOMPARE(answers.unexpected(), 0);
    QCOMPARE(offered, QStringLiteral("行号（1 - 500）："));
    QCOMPARE(answers.seen().value(1), told);
    QCOMPARE(box->textCursor().blockNumber(), line - 1);
    QCOMPARE(box->textCursor().positionInBlock(), 0);
    QVERIFY(box->verticalScrollBar()->value() > 300);
}

void TestScriptBox::checkerListsFaultsAndGoesToTheChosenOne()
{
    const QString script = lines({"[@main]", "#act", "goto @nowhere", "[@main]", "<去/@missing>"});
    QVERIFY(writeFile(path("npc.txt"), gbk::encode(script)));
    QVERIFY(window->fileActions()->openScriptFile(path("npc.txt")));
    box->moveCursor(QTextCursor::End);
    QTest::keyClicks(box, QStringLiteral("x")); // unsaved, undoable changes the check must leave alone
    const QString before = box->scriptText();
    QStringList listed;
    ModalAnswerer answers({[&listed](QWidget *modal) {
        auto *list = modal->findChild<QListView *>(QStringLiteral("列表"));
        QVERIFY(list);
        for (int row = 0; row < list->model()->rowCount(); ++row)
            listed << list->model()->index(row, 0).data().toString();
        list->setCurrentIndex(list->model()->index(2, 0));
        modal->findChild<QPushButton *>(QStringLiteral("转到"))->click();
    }});
    QTest::keyClick(box, Qt::Key_F7);
    QVERIFY(answers.finished());
    QCOMPARE(answers.seen().value(0), QStringLiteral("检查脚本|标题=发现 3 个问题。选一个，转到它所在的行："));
    QCOMPARE(listed, (QStringList{QStringLiteral("第 3 行：goto 的标签 @nowhere 没有定义"),
                                  QStringLiteral("第 4 行：标签 @main 重复定义，第 1 行已定义过"),
                                  QStringLiteral("第 5 行：链接的标签 @missing 没有定义")}));
    QCOMPARE(box->textCursor().blockNumber(), 4);
    // Only the caret moved.
    QCOMPARE(box->scriptText(), before);
    QVERIFY(box->document()->isModified());
    QVERIFY(box->document()->isUndoAvailable());
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList{QStringLiteral("npc.txt")});
    QCOMPARE(readFile(path("npc.txt")), gbk::encode(script));
}

void TestScriptBox::checkerSaysWhenThereIsNoFault()
{
    box->setScriptText(lines({"[@main]", "<离开/@exit>"}));
    ModalAnswerer answers({QStringLiteral("Ok")});
    menuItem(QStringLiteral("检查脚本"))->trigger();
    QVERIFY(answers.finished());
    QCOMPARE(answers.seen(), QStringList{QStringLiteral("检查脚本|检查完毕，没有发现问题。|NoIcon|Ok")});
}

void TestScriptBox::checkerListsWhatItCouldNotRead()
{
    if (runningUnderWine())
        QSKIP("QFile::link makes a shortcut on Windows, not a link");
    // A #call file that is a link to a kernel file: named with its line, not called missing.
    const QString envir = path("Envir");
    QVERIFY(QDir().mkpath(envir + "/QuestDiary") && QDir().mkpath(envir + "/Market_Def"));
    QVERIFY(QFile::link(QStringLiteral("/proc/self/status"), envir + "/QuestDiary/k.txt"));
    QVERIFY(writeFile(envir + "/Market_Def/npc.txt", "[@main]\r\n#act\r\n#call [k.txt] @k\r\n"));
    QVERIFY(window->fileActions()->openScriptFile(envir + "/Market_Def/npc.txt"));
    QStringList listed;
    ModalAnswerer answers({[&listed](QWidget *modal) {
        auto *list = modal->findChild<QListView *>(QStringLiteral("列表"));
        QVERIFY(list);
        for (int row = 0; row < list->model()->rowCount(); ++row)
            listed << list->model()->index(row, 0).data().toString();
        modal->close();
    }});
    QTest::keyClick(box, Qt::Key_F7);
    QVERIFY(answers.finished());
    QCOMPARE(answers.seen().value(0), QStringLiteral("检查脚本|标题=没有发现问题，有 1 个文件无法读取。选一个，转到它所在的行："));
    QCOMPARE(listed.size(), 1);
    QVERIFY2(listed[0].startsWith(QStringLiteral("第 3 行：无法读取 ") + QDir::toNativeSeparators(envir + "/QuestDiary/k.txt")),
             qPrintable(listed[0]));
    QVERIFY2(listed[0].contains(QStringLiteral("内核的虚拟文件")), qPrintable(listed[0]));
}

void TestScriptBox::longWorkKeepsTheWindowAliveAndCanBeGivenUp()
{
    // Work that takes as long as a check of 200 MB, held until the test lets it go.
    box->setScriptText(lines({"[@main]", "你好"}));
    QTest::keyClicks(box, QStringLiteral("x"));
    const QString before = box->scriptText();
    auto release = std::make_shared<std::promise<void>>();
    std::shared_future<void> released = release->get_future().share();
    auto progress = std::make_shared<script::CheckProgress>();
    auto finished = std::make_shared<std::atomic<bool>>(false);
    auto work = std::make_unique<BackgroundWork>(nullptr);
    // The window keeps drawing itself: its own timers fire while the work runs.
    int ticks = 0;
    QTimer tick;
    connect(&tick, &QTimer::timeout, [&ticks] { ++ticks; });
    tick.start(10);
    QElapsedTimer time;
    bool shownLate = false;
    ModalAnswerer answers({[&time, &shownLate](QWidget *modal) {
        shownLate = time.elapsed() >= 200;
        QCOMPARE(modal->windowTitle(), QStringLiteral("检查脚本"));
        modal->findChild<QPushButton *>(QStringLiteral("取消"))->click();
    }});
    time.start();
    const bool done = work->run(window, {QStringLiteral("检查脚本"), QStringLiteral("正在检查脚本…")}, progress,
                                [released, finished] {
                                    released.wait();
                                    *finished = true;
                                },
                                std::chrono::milliseconds(300));
    QVERIFY(!done);
    QVERIFY(answers.finished());
    QVERIFY(shownLate); // not before its time
    QVERIFY2(ticks >= 10, qPrintable(QString::number(ticks)));
    // Given up at once, the work told to stop and left to end on its own.
    QVERIFY(progress->stopped());
    QVERIFY(!*finished);
    QCOMPARE(box->scriptText(), before);
    QVERIFY(box->document()->isUndoAvailable());
    release->set_value();
    work.reset(); // waits for the work
    QVERIFY(*finished);
}

void TestScriptBox::lineNumbersStayInsideTheBox()
{
    // The gutter narrows the viewport inside the box's place and keeps its width whatever the
    // script's length: a change of width would lay out every line of a large script again.
    const QRect place = box->geometry();
    auto *gutter = box->findChild<QWidget *>(QStringLiteral("行号"));
    QVERIFY(gutter && gutter->isVisible());
    const int width = gutter->width();
    QVERIFY(width < place.width() / 8);
    QVERIFY(box->viewport()->x() >= gutter->geometry().right());
    const int viewportLeft = box->viewport()->x();
    QStringList script;
    for (int i = 0; i < 120000; ++i)
        script << QStringLiteral("x");
    box->setScriptText(lines(script));
    box->goToLine(120000);
    QCOMPARE(gutter->width(), width);
    QCOMPARE(box->viewport()->x(), viewportLeft);
    QCOMPARE(box->geometry(), place);
}

QTEST_MAIN(TestScriptBox)
#include "test_script_box.moc"

void TestScriptBox::commandReferenceFindsAndInserts()
{
    box->setScriptText(lines({"[@main]", "#act", ""}));
    caretAtEnd();
    menuItem(QStringLiteral("命令大全"))->trigger();
    QDialog *reference = referenceWindow();
    QVERIFY(reference);
    QVERIFY(!reference->isModal());
    auto *search = reference->findChild<QLineEdit *>(QStringLiteral("搜索命令"));
    auto *list = reference->findChild<QTreeWidget *>(QStringLiteral("命令列表"));
    auto *entry = reference->findChild<QTextBrowser *>(QStringLiteral("命令说明"));
    auto *insert = reference->findChild<QPushButton *>(QStringLiteral("插入到光标处"));
    QVERIFY(search && list && entry && insert);
    QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("条件（写在 #if 下）"));
    QVERIFY(shownWords(list).size() > 300);

    search->insert(QStringLiteral("传送")); // Chinese comes from the input method
    const QStringList teleport = shownWords(list);
    for (const char *word : {"mapmove", "map", "movr", "gohome"})
        QVERIFY2(teleport.contains(QLatin1String(word)), qPrintable(teleport.join(u' ')));
    QVERIFY(!teleport.contains(QStringLiteral("give")));

    search->clear();
    QTest::keyClicks(search, QStringLiteral("MAPMOVE"));
    const QStringList spelt = shownWords(list);
    QVERIFY2(spelt.contains(QStringLiteral("groupmapmove")) && !spelt.contains(QStringLiteral("map")),
             qPrintable(spelt.join(u' ')));
    // The word spelt out is the one chosen, among the others that hold it.
    QCOMPARE(list->currentItem()->data(0, Qt::UserRole).toString(), QStringLiteral("mapmove"));
    QVERIFY2(entry->toPlainText().contains(QStringLiteral("传送到指定地图的指定坐标")),
             qPrintable(entry->toPlainText()));
    QVERIFY(entry->toPlainText().contains(QStringLiteral("mapmove 3 330 330")));

    // The chosen form goes in at the caret, capitals made small as for any typed text.
    QTest::mouseClick(insert, Qt::LeftButton);
    QCOMPARE(box->scriptText(), lines({"[@main]", "#act", "mapmove 地图号 x坐标 y坐标"}));
    QVERIFY(reference->isVisible());
    box->undo();
    QCOMPARE(box->scriptText(), lines({"[@main]", "#act", ""}));
}

void TestScriptBox::commandReferenceOpensAtTheWordAndWhereItWasLeft()
{
    box->setScriptText(lines({"#if", "not checkitem 屠龙 1", "#act", "xyzzy 1"}));
    box->setFocus();
    QTextCursor onWord(box->document()->findBlockByNumber(1));
    onWord.setPosition(onWord.position() + 7);
    box->setTextCursor(onWord);
    QTest::keyClick(box, Qt::Key_F1);
    QDialog *reference = referenceWindow();
    QVERIFY(reference);
    auto *list = reference->findChild<QTreeWidget *>(QStringLiteral("命令列表"));
    QCOMPARE(list->currentItem()->data(0, Qt::UserRole).toString(), QStringLiteral("checkitem"));
    const QPoint leftAt(60, 50);
    reference->move(leftAt);
    reference->close();

    // A word the reference does not know is looked for; the window opens where it was left, in a
    // main window of its own as after a new start.
    delete window;
    QVERIFY(showNewWindow());
    box->setScriptText(lines({"#if", "not checkitem 屠龙 1", "#act", "xyzzy 1"}));
    box->setFocus();
    QTextCursor onUnknown(box->document()->findBlockByNumber(3));
    onUnknown.setPosition(onUnknown.position() + 2);
    box->setTextCursor(onUnknown);
    QTest::keyClick(box, Qt::Key_F1);
    reference = referenceWindow();
    QVERIFY(reference);
    QCOMPARE(reference->pos(), leftAt);
    QCOMPARE(reference->findChild<QLineEdit *>(QStringLiteral("搜索命令"))->text(), QStringLiteral("xyzzy"));
    // No entry of an earlier word stands beside a search that found nothing.
    QVERIFY(reference->findChild<QTextBrowser *>(QStringLiteral("命令说明"))
                ->toPlainText()
                .contains(QStringLiteral("没有找到与“xyzzy”有关的命令")));
    QVERIFY(!reference->findChild<QPushButton *>(QStringLiteral("插入到光标处"))->isEnabled());
    QCOMPARE(box->scriptText(), lines({"#if", "not checkitem 屠龙 1", "#act", "xyzzy 1"}));
}
