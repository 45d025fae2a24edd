// 编辑 / 检查服务端目录 driven as a user would, on a copy of the fixture folder of the folder checks:
// the faults listed by file, those of files the server never loads last; the one chosen opens its
// file at its line after asking about unsaved changes; without an open script the folder is asked for.
#include "core/site.h"
#include "editor/mainwindow.h"
#include "editor/scriptbox.h"
#include "editor/scriptfileactions.h"

#include "activewindow.h"
#include "modalanswerer.h"
#include "screenshots.h"
#include "testfiles.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

namespace {

// What the list window shows, its heading first, then its rows.
struct Shown {
    QString heading;
    QStringList rows;
};

// An action that notes what the list window shows, then types `filter` and chooses the first row
// left (or closes the window when `filter` is empty).
ModalAnswerer::Action readAndChoose(Shown &shown, const QString &filter)
{
    return [&shown, filter](QWidget *window) {
        auto *heading = window->findChild<QLabel *>(QStringLiteral("标题"));
        auto *list = window->findChild<QListView *>(QStringLiteral("列表"));
        QVERIFY(heading && list);
        shown.heading = heading->text();
        for (int row = 0; row < list->model()->rowCount(); ++row)
            shown.rows << list->model()->index(row, 0).data().toString();
        keepScreenshot(window->grab().toImage(), QStringLiteral("check-server-folder"));
        if (filter.isEmpty()) {
            window->findChild<QPushButton *>(QStringLiteral("关闭"))->click();
            return;
        }
        window->findChild<QLineEdit *>(QStringLiteral("筛选"))->setText(filter);
        window->findChild<QPushButton *>(QStringLiteral("转到"))->click();
    };
}

} // namespace

class TestFolderCheckWindow : public QObject
{
    Q_OBJECT
    MainWindow *window = nullptr;
    ScriptBox *box = nullptr;
    ScriptFileActions *files = nullptr;
    std::unique_ptr<QTemporaryDir> dir;
    QString envir;

    QString path(const QString &relative) const { return envir + u'/' + relative; }
    // Ctrl+F7, once the main window has become the active one (a shortcut of an inactive window does
    // nothing; under Wine a new window takes a moment to become active).
    bool pressCheckKeys()
    {
        if (!makeActive(window))
            return false;
        QTest::keyClick(window, Qt::Key_F7, Qt::ControlModifier);
        return true;
    }

private slots:
    void init();
    void cleanup();
    void faultsByFileAndTheChosenOneOpens();
    void withoutAScriptTheFolderIsAskedFor();
};

void TestFolderCheckWindow::init()
{
    QSettings(QSettings::defaultFormat(), QSettings::UserScope, QStringLiteral("suichuan"), QStringLiteral("suichuan-editor"))
        .clear();
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    envir = dir->filePath(QStringLiteral("server/Envir"));
    QVERIFY(copyFolder(fixturePath(QStringLiteral("folderchecks/Envir")), envir));
    window = new MainWindow(defaultSite());
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    box = window->scriptBox();
    files = window->fileActions();
}

void TestFolderCheckWindow::cleanup()
{
    box->document()->setModified(false);
    delete window;
    window = nullptr;
}

void TestFolderCheckWindow::faultsByFileAndTheChosenOneOpens()
{
    QVERIFY(files->openScriptFile(path(QStringLiteral("Market_Def/比奇城/仓库-0.txt"))));
    box->moveCursor(QTextCursor::End);
    box->insertPlainText(QStringLiteral("\n;还没保存"));
    Shown shown;
    // The fault chosen lies in another file: the unsaved change is asked about first, and left.
    ModalAnswerer answers(QList<ModalAnswerer::Action>{readAndChoose(shown, QStringLiteral("0199")),
                                                       ModalAnswerer::action(QStringLiteral("No"))});
    QVERIFY(pressCheckKeys());
    QVERIFY(answers.finished());
    QCOMPARE(answers.unexpected(), 0);
    QVERIFY2(answers.seen().value(1).contains(u"还没有保存"), qPrintable(answers.seen().join(u'\n')));

    QVERIFY2(shown.heading.contains(u"发现 20 个问题（检查了 12 个文件），其中 2 个在服务端不会加载的文件里"),
             qPrintable(shown.heading));
    QVERIFY(shown.heading.contains(u"还没保存的修改不在其中"));
    // A row for each file, its faults below it; the files the server never loads last.
    QCOMPARE(shown.rows.size(), 20 + 7);
    QCOMPARE(shown.rows.value(0), QStringLiteral("MapInfo.txt（1 个问题）"));
    QVERIFY(shown.rows.value(1).startsWith(u"　　第 8 行：地图连接中的地图 0105"));
    QVERIFY(shown.rows.value(2).startsWith(
        QStringLiteral("Market_Def/比奇城/屠夫-0102.txt（14 个问题）").replace(u'/', QDir::separator())));
    QVERIFY(shown.rows.constLast().startsWith(u"　　第 4 行：链接的标签 @不存在的"));
    QVERIFY(shown.rows.value(shown.rows.size() - 2).contains(u"废弃-0.txt（1 个问题） [服务端不会加载这个文件"));

    QCOMPARE(files->currentPath(), path(QStringLiteral("MonGen.txt")));
    QCOMPARE(box->textCursor().blockNumber() + 1, 3);
    QCOMPARE(box->textCursor().block().text(), QStringLiteral("0199 10 10 鹿 5 5 1"));
}

void TestFolderCheckWindow::withoutAScriptTheFolderIsAskedFor()
{
    // A script folder picked stands for the server folder above it.
    Shown shown;
    ModalAnswerer answers(QList<ModalAnswerer::Action>{
        ModalAnswerer::action(QStringLiteral("file:") + path(QStringLiteral("Market_Def"))), readAndChoose(shown, {})});
    QVERIFY(pressCheckKeys());
    QVERIFY(answers.finished());
    QCOMPARE(answers.unexpected(), 0);
    QVERIFY2(shown.heading.startsWith(QDir::toNativeSeparators(envir) + u'\n'), qPrintable(shown.heading));
    QCOMPARE(shown.rows.size(), 20 + 7);
    QVERIFY(files->currentPath().isEmpty());
}

QTEST_MAIN(TestFolderCheckWindow)
#include "test_folder_check_window.moc"
