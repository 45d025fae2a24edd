// The 服务端目录 window driven as a user would, on a copy of the fixture server folder: opened from
// 编辑 with Ctrl+Shift+O, the tree with NPC names, the filter, double-click and find in the folder
// opening scripts (asking to save changes first), recent scripts, a save taken into the folder's
// index, a label jump to another file, names in GBK bytes, and folders that cannot be read.
#include "core/site.h"
#include "editor/editactions.h"
#include "editor/mainwindow.h"
#include "editor/scriptbox.h"
#include "editor/scriptfileactions.h"
#include "editor/serverfolderactions.h"
#include "editor/serverfolderindexes.h"
#include "editor/serverfolderwindow.h"
#include "platform/gbkcodec.h"

#include "activewindow.h"
#include "hostprocess.h"
#include "modalanswerer.h"
#include "permissionsapply.h"
#include "rawpaths.h"
#include "screenshots.h"
#include "testfiles.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QDir>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTreeView>
#include <QTreeWidget>

namespace {

const QString kButcher = QStringLiteral("Market_Def/比奇城/屠夫-0102.txt");
const QString kStore = QStringLiteral("Market_Def/比奇城/仓库-0.txt");

ServerFolderWindow *folderWindow()
{
    for (QWidget *each : QApplication::topLevelWidgets())
        if (each->isVisible() && each->windowTitle() == u"服务端目录")
            return qobject_cast<ServerFolderWindow *>(each);
    return nullptr;
}

template <typename T>
T *control(const QString &name)
{
    ServerFolderWindow *window = folderWindow();
    return window ? window->findChild<T *>(name) : nullptr;
}

// The rows the tree shows, "name|NPC · map" each, depth first.
QStringList shownRows(QTreeView *tree, const QModelIndex &parent = {})
{
    QStringList rows;
    const QAbstractItemModel *model = tree->model();
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex name = model->index(row, 0, parent);
        rows << name.data().toString() + u'|' + model->index(row, 1, parent).data().toString();
        rows += shownRows(tree, name);
    }
    return rows;
}

QModelIndex rowNamed(QTreeView *tree, const QString &name, const QModelIndex &parent = {})
{
    const QAbstractItemModel *model = tree->model();
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        if (index.data().toString() == name)
            return index;
        if (const QModelIndex below = rowNamed(tree, name, index); below.isValid())
            return below;
    }
    return {};
}

// Typed one character after another (QTest types only ASCII).
void typeInto(QLineEdit *field, const QString &text)
{
    field->setFocus();
    for (const QChar c : text)
        field->insert(QString(c));
}

void doubleClick(QTreeView *tree, const QModelIndex &index)
{
    tree->scrollTo(index);
    const QPoint at = tree->visualRect(index).center();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
}

} // namespace

class TestServerFolderWindow : public QObject
{
    Q_OBJECT
    MainWindow *window = nullptr;
    ScriptBox *box = nullptr;
    ScriptFileActions *files = nullptr;
    std::unique_ptr<QTemporaryDir> dir;
    QString envir;

    QString path(const QString &relative) const { return envir + u'/' + relative; }
    // Ctrl+Shift+O, once the main window has become the active one (a shortcut of an inactive window
    // does nothing; under Wine a new window takes a moment to become active).
    bool pressOpenKeys()
    {
        if (!makeActive(window))
            return false;
        QTest::keyClick(window, Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
        return folderWindow() != nullptr;
    }
    // Opens the window with Ctrl+Shift+O and waits for its tree.
    QTreeView *openWindow()
    {
        if (!pressOpenKeys())
            return nullptr;
        auto *tree = control<QTreeView>(QStringLiteral("文件树"));
        if (!QTest::qWaitFor([&] { return tree->model()->rowCount() > 0; }))
            return nullptr;
        return tree;
    }
    QStringList results() const
    {
        QStringList shown;
        auto *list = control<QTreeWidget>(QStringLiteral("查找结果"));
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            shown << QDir::fromNativeSeparators(list->topLevelItem(i)->text(0)) + u':' + list->topLevelItem(i)->text(1);
        return shown;
    }
    int caretLine() const { return box->textCursor().blockNumber() + 1; }

private slots:
    void init();
    void cleanup();

    void treeShowsNpcsAndFilters();
    void doubleClickAsksToSaveFirst_data();
    void doubleClickAsksToSaveFirst();
    void findOpensAResultAtItsLine();
    void findCanBeCancelledWhileTheWindowWorks();
    void recentScriptsAndFoldersAreRemembered();
    void saveIsTakenIntoTheIndexAndF12FindsOtherFiles();
    void aSaveWhileTheFolderIsReadIsTakenIn();
    void theWindowFollowsTheScriptIntoAnotherFolder();
    void namesInGbkBytesAreListedAndOpen();
    void whatCannotBeReadIsShown();
    void readingCanBeGivenUp();
};

void TestServerFolderWindow::init()
{
    QSettings(QSettings::defaultFormat(), QSettings::UserScope, QStringLiteral("suichuan"), QStringLiteral("suichuan-editor"))
        .clear();
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    envir = dir->filePath(QStringLiteral("server/Envir"));
    QVERIFY(copyFolder(fixturePath(QStringLiteral("serverfolder/Envir")), envir));
    window = new MainWindow(defaultSite());
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    box = window->scriptBox();
    files = window->fileActions();
    QVERIFY(files->openScriptFile(path(kButcher)));
}

void TestServerFolderWindow::cleanup()
{
    box->document()->setModified(false);
    delete window;
    window = nullptr;
    removeDeepFolder(dir->path()); // QDir does not see names in GBK bytes
}

void TestServerFolderWindow::treeShowsNpcsAndFilters()
{
    QTreeView *tree = openWindow();
    QVERIFY(tree);
    QCOMPARE(control<QComboBox>(QStringLiteral("目录"))->currentData().toString(), envir);
    QCOMPARE(shownRows(tree), QStringList({"Market_Def|", "比奇城|", "仓库-0.txt|仓库保管员 · 比奇城 0（比奇省）",
                                           "屠夫-0102.txt|屠夫 · 比奇城 0102（肉店）", "废弃-0.txt|（没有列表提到它）",
                                           "QuestDiary|", "公共|", "任务.txt|", "Npc_Def|",
                                           "比奇国王-0122.txt|比奇国王 · 0122（皇宫）", "MapInfo.txt|", "Merchant.txt|",
                                           "MonGen.txt|", "Npcs.txt|"}));
    QVERIFY(control<QLabel>(QStringLiteral("目录情况"))->text().contains(u"9 个文件，其中 3 个是 NPC 列表提到的脚本"));
    keepScreenshot(folderWindow()->grab().toImage(), QStringLiteral("server-folder-window"));

    // As you type: file names, NPC names, map names and numbers; ASCII letters in either case.
    auto *filter = control<QLineEdit>(QStringLiteral("筛选"));
    const QList<QPair<QString, QStringList>> typed{
        {"保管", {"Market_Def|", "比奇城|", "仓库-0.txt|仓库保管员 · 比奇城 0（比奇省）"}},
        {"肉店", {"Market_Def|", "比奇城|", "屠夫-0102.txt|屠夫 · 比奇城 0102（肉店）"}},
        {"0122", {"Npc_Def|", "比奇国王-0122.txt|比奇国王 · 0122（皇宫）"}},
        {"MERCHANT", {"Merchant.txt|"}},
        {"公共", {"QuestDiary|", "公共|", "任务.txt|"}},
        {"没有这个", {}},
    };
    for (const auto &[text, rows] : typed) {
        filter->clear();
        typeInto(filter, text);
        QCOMPARE(shownRows(tree), rows);
    }
    filter->clear();
    QCOMPARE(shownRows(tree).size(), 14);
}

void TestServerFolderWindow::doubleClickAsksToSaveFirst_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("opened");
    QTest::newRow("no: opened, the changes dropped") << "No" << true;
    QTest::newRow("cancel: the box stays as it was") << "Cancel" << false;
}

void TestServerFolderWindow::doubleClickAsksToSaveFirst()
{
    QFETCH(QString, answer);
    QFETCH(bool, opened);
    QTreeView *tree = openWindow();
    QVERIFY(tree);
    box->moveCursor(QTextCursor::End);
    QTest::keyClicks(box, QStringLiteral("give"));
    const QString changed = box->scriptText();
    tree->expandAll();
    ModalAnswerer answers(QStringList{answer});
    doubleClick(tree, rowNamed(tree, QStringLiteral("仓库-0.txt")));
    QVERIFY(answers.finished());
    QVERIFY(answers.seen().value(0).contains(u"要先保存吗"));
    QCOMPARE(answers.unexpected(), 0);
    QCOMPARE(files->currentPath(), path(opened ? kStore : kButcher));
    if (opened)
        QVERIFY(box->scriptText().startsWith(u"[@main]\r\n#say\r\n仓库保管员"));
    else
        QCOMPARE(box->scriptText(), changed);
}

void TestServerFolderWindow::findOpensAResultAtItsLine()
{
    QVERIFY(openWindow());
    auto *text = control<QLineEdit>(QStringLiteral("查找内容"));
    typeInto(text, QStringLiteral("屠龙"));
    QTest::keyClick(text, Qt::Key_Return);
    QTRY_VERIFY(control<QPushButton>(QStringLiteral("查找"))->isEnabled());
    // GBK and UTF-8 with its mark alike, each at its line.
    QCOMPARE(results(), QStringList({"Market_Def/比奇城/屠夫-0102.txt:3", "Market_Def/比奇城/屠夫-0102.txt:8",
                                     "Npc_Def/比奇国王-0122.txt:3"}));
    QVERIFY(control<QLabel>(QStringLiteral("查找情况"))->text().contains(u"在 9 个文件中找到 3 处"));
    auto *list = control<QTreeWidget>(QStringLiteral("查找结果"));
    const QTreeWidgetItem *king = list->topLevelItem(2);
    QCOMPARE(king->text(2), QStringLiteral("我是比奇国王，屠龙的勇士请到皇宫来。\\"));
    QCOMPARE(king->text(2).mid(king->data(2, Qt::UserRole + 3).toInt(), king->data(2, Qt::UserRole + 4).toInt()),
             QStringLiteral("屠龙"));
    keepScreenshot(folderWindow()->grab().toImage(), QStringLiteral("server-folder-find"));

    // The open script itself: only the caret moves. Another: opened at the line.
    list->setCurrentItem(list->topLevelItem(1));
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(files->currentPath(), path(kButcher));
    QCOMPARE(caretLine(), 8);
    list->setCurrentItem(list->topLevelItem(2));
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(files->currentPath(), path(QStringLiteral("Npc_Def/比奇国王-0122.txt")));
    QCOMPARE(caretLine(), 3);

    // Capitals in the file and in what is looked for.
    text->clear();
    typeInto(text, QStringLiteral("MapMove"));
    QTest::mouseClick(control<QPushButton>(QStringLiteral("查找")), Qt::LeftButton);
    QTRY_VERIFY(control<QPushButton>(QStringLiteral("查找"))->isEnabled());
    QCOMPARE(results(), QStringList{"Market_Def/比奇城/屠夫-0102.txt:10"});
}

void TestServerFolderWindow::findCanBeCancelledWhileTheWindowWorks()
{
    // A file large enough that the search is still reading it when 取消 is pressed.
    QByteArray big;
    big.reserve(80 << 20);
    while (big.size() < (80 << 20))
        big += "give 金创药 1 ;屠龙\r\n";
    QVERIFY(writeFile(path("QuestDiary/大文件.txt"), big));
    big.clear();
    QVERIFY(openWindow());
    auto *text = control<QLineEdit>(QStringLiteral("查找内容"));
    typeInto(text, QStringLiteral("没有的字"));
    QTest::mouseClick(control<QPushButton>(QStringLiteral("查找")), Qt::LeftButton);
    auto *cancel = control<QPushButton>(QStringLiteral("取消查找"));
    QVERIFY(cancel->isEnabled());
    // The window goes on working meanwhile: the filter answers at once.
    typeInto(control<QLineEdit>(QStringLiteral("筛选")), QStringLiteral("屠夫"));
    QCOMPARE(shownRows(control<QTreeView>(QStringLiteral("文件树"))).size(), 3);
    QTest::mouseClick(cancel, Qt::LeftButton);
    QVERIFY(!cancel->isEnabled());
    QVERIFY(control<QPushButton>(QStringLiteral("查找"))->isEnabled());
    QVERIFY(control<QLabel>(QStringLiteral("查找情况"))->text().startsWith(u"查找已取消"));
}

void TestServerFolderWindow::recentScriptsAndFoldersAreRemembered()
{
    // Opened and saved scripts, the newest first, each once; a removed one greyed and said so.
    QVERIFY(files->openScriptFile(path(kStore)));
    QVERIFY(files->saveScriptFile(dir->filePath(QStringLiteral("elsewhere.txt"))));
    QVERIFY(files->openScriptFile(path(kButcher)));
    QVERIFY(QFile::remove(dir->filePath(QStringLiteral("elsewhere.txt"))));
    QVERIFY(openWindow());
    auto *recent = control<QListWidget>(QStringLiteral("最近的脚本"));
    QCOMPARE(recent->count(), 3);
    QVERIFY(recent->item(0)->text().startsWith(u"屠夫-0102.txt"));
    QVERIFY(recent->item(1)->text().startsWith(u"elsewhere.txt"));
    QVERIFY(recent->item(1)->text().endsWith(u"（已不存在）"));
    QVERIFY(recent->item(2)->text().startsWith(u"仓库-0.txt"));

    ModalAnswerer answers(QStringList{"Ok"});
    recent->setCurrentRow(1);
    QTest::keyClick(recent, Qt::Key_Return);
    QVERIFY(answers.finished());
    QVERIFY(answers.seen().value(0).contains(u"这个脚本已经不存在了"));
    QCOMPARE(files->currentPath(), path(kButcher));
    recent->setCurrentRow(2);
    QTest::keyClick(recent, Qt::Key_Return);
    QCOMPARE(files->currentPath(), path(kStore));

    // Between runs: a new main window offers the same folder and scripts.
    delete window;
    window = new MainWindow(defaultSite());
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    box = window->scriptBox();
    files = window->fileActions();
    QVERIFY(openWindow());
    QCOMPARE(folderWindow()->folder(), envir);
    QVERIFY(control<QListWidget>(QStringLiteral("最近的脚本"))->item(0)->text().startsWith(u"仓库-0.txt"));
    for (int i = 0; i < 12; ++i)
        QVERIFY(files->saveScriptFile(dir->filePath(QStringLiteral("s%1.txt").arg(i))));
    QCOMPARE(control<QListWidget>(QStringLiteral("最近的脚本"))->count(), 10);
}

void TestServerFolderWindow::saveIsTakenIntoTheIndexAndF12FindsOtherFiles()
{
    QTreeView *tree = openWindow();
    QVERIFY(tree);
    ServerFolderIndexes *indexes = window->editActions()->serverFolderActions()->indexes();
    QVERIFY(indexes->index(envir));
    tree->expand(rowNamed(tree, QStringLiteral("公共")));

    // F12 on "goto @公共结束": QuestDiary/公共/任务.txt defines it. The folder's index is the
    // window's: it is not read again.
    folderWindow()->close();
    QVERIFY(makeActive(window));
    box->setFocus();
    const QTextBlock gotoLine = box->document()->findBlockByNumber(11);
    QCOMPARE(gotoLine.text(), QStringLiteral("goto @公共结束"));
    QTextCursor onLabel(gotoLine);
    onLabel.setPosition(gotoLine.position() + 8);
    box->setTextCursor(onLabel);
    QTest::keyClick(box, Qt::Key_F12);
    QCOMPARE(files->currentPath(), path(QStringLiteral("QuestDiary/公共/任务.txt")));
    QCOMPARE(caretLine(), 6);
    QCOMPARE(box->textCursor().selectedText(), QStringLiteral("@公共结束"));

    // Saved with a new label: the index reads that file again, and F12 from another script finds it.
    box->moveCursor(QTextCursor::End);
    box->insertPlainText(QStringLiteral("\n[@新的结尾]\n"));
    QVERIFY(files->saveScriptFile(path(QStringLiteral("QuestDiary/公共/任务.txt"))));
    QTRY_COMPARE(indexes->index(envir)->filesDefining(u"@新的结尾"), QStringList{"QuestDiary/公共/任务.txt"});
    // The tree stays as the user left it; a file new to the folder joins it.
    QVERIFY(tree->isExpanded(rowNamed(tree, QStringLiteral("公共"))));
    QVERIFY(files->saveScriptFile(path(QStringLiteral("QuestDiary/公共/新任务.txt"))));
    QTRY_VERIFY(rowNamed(tree, QStringLiteral("新任务.txt")).isValid());
    QVERIFY(files->openScriptFile(path(kStore)));
    box->moveCursor(QTextCursor::End);
    box->insertPlainText(QStringLiteral("\n<结尾/@新的结尾>"));
    box->moveCursor(QTextCursor::Left);
    box->moveCursor(QTextCursor::Left);
    // Two files define it now: the user picks one, then is asked about the changes.
    ModalAnswerer answers(QStringList{"click:转到", "No"});
    QTest::keyClick(box, Qt::Key_F12);
    QVERIFY(answers.finished());
    QCOMPARE(answers.unexpected(), 0);
    QVERIFY(answers.seen().value(0).contains(u"标签 @新的结尾 定义在 2 个文件中"));
    QCOMPARE(files->currentPath(), path(QStringLiteral("QuestDiary/公共/任务.txt")));
    QCOMPARE(box->textCursor().selectedText(), QStringLiteral("@新的结尾"));
}

void TestServerFolderWindow::aSaveWhileTheFolderIsReadIsTakenIn()
{
    // Files after the scripts in the reading order keep the reading busy while the script, read
    // already, is saved with a new label.
    QVERIFY(QDir().mkpath(path("MonItems")));
    for (int i = 0; i < 5000; ++i)
        QVERIFY(writeFile(path(QStringLiteral("MonItems/怪物%1.txt").arg(i)), "1/2 鸡肉\r\n"));
    QVERIFY(pressOpenKeys());
    ServerFolderIndexes *indexes = window->editActions()->serverFolderActions()->indexes();
    QVERIFY(QTest::qWaitFor([&] {
        const auto progress = indexes->progress(envir);
        return !progress || progress->state().filesDone > 20;
    }));
    box->moveCursor(QTextCursor::End);
    box->insertPlainText(QStringLiteral("\n[@读取时加的]\n"));
    QVERIFY(files->saveScriptFile(path(kButcher)));
    if (!indexes->progress(envir))
        QSKIP("the folder was read before the save: nothing to show");
    QTRY_VERIFY_WITH_TIMEOUT(indexes->index(envir), 60000); // about 10 s under Wine
    QTRY_COMPARE(indexes->index(envir)->filesDefining(u"@读取时加的"), QStringList{kButcher});
}

void TestServerFolderWindow::theWindowFollowsTheScriptIntoAnotherFolder()
{
    const QString other = dir->filePath(QStringLiteral("other/Envir"));
    QVERIFY(copyFolder(fixturePath(QStringLiteral("serverfolder/Envir")), other));
    QVERIFY(writeFile(dir->filePath(QStringLiteral("loose.txt")), "[@main]\r\n"));
    QVERIFY(openWindow());
    QCOMPARE(folderWindow()->folder(), envir);
    // A script of no server folder leaves the window where it is; one of another folder takes it there.
    QVERIFY(files->openScriptFile(dir->filePath(QStringLiteral("loose.txt"))));
    QCOMPARE(folderWindow()->folder(), envir);
    QVERIFY(files->openScriptFile(other + u'/' + kStore));
    QCOMPARE(folderWindow()->folder(), other);
    QTRY_VERIFY(rowNamed(control<QTreeView>(QStringLiteral("文件树")), QStringLiteral("仓库-0.txt")).isValid());
}

void TestServerFolderWindow::namesInGbkBytesAreListedAndOpen()
{
    if (runningUnderWine())
        QSKIP("Windows keeps names as UTF-16: no name is in GBK bytes");
    // Unpacked from a Windows archive: Qt's open dialog cannot list these; the window lists them
    // through the system's own calls and opens them under their own bytes.
    const QByteArray folder = QFile::encodeName(envir) + "/Market_Def/" + gbk::encode(u"盟重");
    const QByteArray file = folder + '/' + gbk::encode(u"铁匠-3.txt");
    QVERIFY(makeFolderAtBytes(folder) && writeFileAtBytes(file, gbk::encode(u"[@main]\r\n#say\r\n我会打铁。\r\n")));
    QVERIFY(writeFile(path("Merchant.txt"), gbk::encode(u"盟重/铁匠 3 300 300 铁匠 0 1\r\n")));
    QTreeView *tree = openWindow();
    QVERIFY(tree);
    typeInto(control<QLineEdit>(QStringLiteral("筛选")), QStringLiteral("铁匠"));
    QCOMPARE(shownRows(tree), QStringList({"Market_Def|", "盟重|", "铁匠-3.txt|铁匠 · 盟重 3"}));
    doubleClick(tree, rowNamed(tree, QStringLiteral("铁匠-3.txt")));
    QCOMPARE(files->currentPath(), path(QStringLiteral("Market_Def/盟重/铁匠-3.txt")));
    QCOMPARE(box->scriptText(), QStringLiteral("[@main]\r\n#say\r\n我会打铁。\r\n"));
}

void TestServerFolderWindow::whatCannotBeReadIsShown()
{
    PermissionsApply permissions;
    if (!permissions.holds())
        QSKIP(qPrintable(permissions.whyNot()));
    QVERIFY(QFile::setPermissions(path("QuestDiary/公共"), {}));
    QVERIFY(runHostProgram(QStringLiteral("mkfifo"), {hostPath(path("Market_Def/x.txt"))}).ok());
    QTreeView *tree = openWindow();
    QFile::setPermissions(path("QuestDiary/公共"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(tree);
    QVERIFY(shownRows(tree).contains(u"公共|无法读取：没有权限"));
    QVERIFY(shownRows(tree).contains(u"x.txt|无法读取：这是一个管道（FIFO），不是普通文件"));
    QVERIFY(control<QLabel>(QStringLiteral("目录情况"))->text().contains(u"2 个文件或文件夹无法读取"));

    // The folder goes away, as a drive that is pulled out: opening and finding say so, nothing hangs.
    QVERIFY(QDir(envir).removeRecursively());
    ModalAnswerer answers(QStringList{"Ok"});
    doubleClick(tree, rowNamed(tree, QStringLiteral("仓库-0.txt")));
    QVERIFY(answers.finished());
    QVERIFY(answers.seen().value(0).contains(u"无法打开文件"));
    auto *text = control<QLineEdit>(QStringLiteral("查找内容"));
    typeInto(text, QStringLiteral("屠龙"));
    QTest::keyClick(text, Qt::Key_Return);
    QTRY_VERIFY(control<QPushButton>(QStringLiteral("查找"))->isEnabled());
    QVERIFY(control<QLabel>(QStringLiteral("查找情况"))->text().contains(u"有 8 个文件无法读取"));
    QPushButton *reread = control<QPushButton>(QStringLiteral("重新读取"));
    QTest::mouseClick(reread, Qt::LeftButton);
    QTRY_VERIFY(control<QLabel>(QStringLiteral("目录情况"))->text().startsWith(u"无法读取"));
}

void TestServerFolderWindow::readingCanBeGivenUp()
{
    // As on a slow drive: the window says how far the reading has come and 取消 gives it up.
    QVERIFY(QDir().mkpath(path("MonItems")));
    for (int i = 0; i < 2000; ++i)
        QVERIFY(writeFile(path(QStringLiteral("MonItems/怪物%1.txt").arg(i)), "1/2 鸡肉\r\n"));
    QVERIFY(pressOpenKeys());
    auto *stop = control<QPushButton>(QStringLiteral("停止读取"));
    auto *state = control<QLabel>(QStringLiteral("目录情况"));
    QVERIFY(stop->isVisible());
    QVERIFY(state->text().startsWith(u"正在读取"));
    QTest::mouseClick(stop, Qt::LeftButton);
    QVERIFY(state->text().startsWith(u"读取已取消"));
    QTest::qWait(200); // the reading, told to stop, ends meanwhile: nothing of it is shown
    QCOMPARE(control<QTreeView>(QStringLiteral("文件树"))->model()->rowCount(), 0);
    QVERIFY(state->text().startsWith(u"读取已取消"));

    QTest::mouseClick(control<QPushButton>(QStringLiteral("重新读取")), Qt::LeftButton);
    QTRY_VERIFY(state->text().contains(u"2009 个文件"));
}

QTEST_MAIN(TestServerFolderWindow)
#include "test_server_folder_window.moc"
