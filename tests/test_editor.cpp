// The editor core: the script box keeps scripts byte for byte, the file operations never lose a
// script, and the keyword buttons insert exactly their texts.
#include "core/site.h"
#include "editor/findreplacewindow.h"
#include "editor/keywordtable.h"
#include "editor/mainwindow.h"
#include "core/presslabel.h"
#include "editor/scriptbox.h"
#include "editor/scriptfileactions.h"
#include "editor/scriptsearch.h"
#include "platform/filenames.h"
#include "platform/gbkcodec.h"
#include "platform/scriptencoding.h"

#include "hostprocess.h"
#include "modalanswerer.h"
#include "rawpaths.h"
#include "screenshots.h"
#include "testfiles.h"
#include "tmpfsmount.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QFile>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTimer>


namespace {

// Unlike readFile(), an unreadable file never equals an empty script.
QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

QString g(const char *utf8) { return QString::fromUtf8(utf8); }

} // namespace

class TestEditor : public QObject
{
    Q_OBJECT
    MainWindow *window = nullptr;
    ScriptBox *box = nullptr;
    LowerCaseBox *explanation = nullptr;
    ScriptFileActions *files = nullptr;
    std::unique_ptr<QTemporaryDir> dir; // a fresh folder for every test

    QString path(const QString &name) const { return dir->filePath(name); }
    QPushButton *button(int number) const
    {
        return window->findChild<QPushButton *>(QStringLiteral("按钮%1").arg(number));
    }
    // The items of 编辑 / 编码.
    QList<QAction *> encodingItems() const
    {
        for (QAction *menu : window->menuBar()->actions())
            for (QAction *item : menu->menu()->actions())
                if (item->menu() && item->text() == u"编码")
                    return item->menu()->actions();
        return {};
    }
    void chooseEncoding(const QString &name) const
    {
        for (QAction *item : encodingItems())
            if (item->text() == name)
                item->trigger();
    }
    QString checkedEncoding() const
    {
        QStringList checked;
        for (QAction *item : encodingItems())
            if (item->isChecked())
                checked << item->text();
        return checked.join(u',');
    }
    void typeAtLineStart(int line, const QString &text)
    {
        QTextCursor c(box->document()->findBlockByNumber(line));
        box->setTextCursor(c);
        box->insertPlainText(text);
    }

private slots:
    void init();
    void cleanup();

    void fileRoundTrip_data();
    void fileRoundTrip();
    void everyTwoBytePairThroughTheBox();
    void randomBytesThroughTheBox();
    void lineEndsFollowEdits();
    void lineEndsSurviveEditsAcrossLines_data();
    void lineEndsSurviveEditsAcrossLines();
    void lineEndsComeBackWithUndo_data();
    void lineEndsComeBackWithUndo();
    void largeEditsAreOneUndoStepWithTheirLineEnds_data();
    void largeEditsAreOneUndoStepWithTheirLineEnds();
    void largeEditUndoShowsProgressAndCanBeCancelled();
    void capitalsBecomeSmallOnEveryPath_data();
    void capitalsBecomeSmallOnEveryPath();

    void unreadableFileKeepsTheBox_data();
    void unreadableFileKeepsTheBox();
    void failedSaveLeavesTheFile_data();
    void failedSaveLeavesTheFile();
    void saveKeepsTheFilesModeAndLinks();
    void namesInGbkBytesOpenAndSave();
    void zeroByteEndsTheTextAndIsReported();
    void longOpenShowsProgressAndCanBeCancelled();
    void linesAcrossThePiecesOfALongOpen();
    void charactersGbkCannotHoldAreNamedAndNothingIsWritten();
    void eachFileKeepsItsEncoding_data();
    void eachFileKeepsItsEncoding();
    void longOpenDecidesTheEncodingOnTheWay_data();
    void longOpenDecidesTheEncodingOnTheWay();
    void encodingMenuReadsTheUnchangedFileAgain();
    void encodingMenuSetsWhatTheNextSaveWrites();
    void saveDialogAddsTxtAsksBeforeReplacingAndRemembers();
    void saveDialogOffersTheOpenedScript();
    void cancelledDialogsChangeNothing();
    void dialogsKeepTheCurrentDirectory();

    void keywordButtons_data();
    void keywordButtons();
    void keywordKeepsTheTextShowsTheStartAndEmptiesUndo();
    void placeholdersAreDisabled();
    void saveLabelAnswersBothMouseButtons();
    void clearEmptiesBothBoxesThenGreets();
    void unsavedChangesAreAskedAboutFirst_data();
    void unsavedChangesAreAskedAboutFirst();
    void layoutTitleAndCaptions();
    void bannerShowsTheSiteThenOpensIt();
};

void TestEditor::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    window = new MainWindow(defaultSite());
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->show();
    box = window->scriptBox();
    explanation = window->explanationBox();
    files = window->fileActions();
}

void TestEditor::cleanup()
{
    box->document()->setModified(false);
    delete window;
    window = nullptr;
    removeDeepFolder(dir->path()); // QDir does not see names in GBK bytes
}

void TestEditor::fileRoundTrip_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("saved");
    QTest::newRow("gbk") << QByteArray("\xC4\xE3\xBA\xC3\r\n") << QByteArray("\xC4\xE3\xBA\xC3\r\n");
    QTest::newRow("trail bytes A-Z stay, letters go small")
        << QByteArray("\x81\x41\x81\x5A #IF") << QByteArray("\x81\x41\x81\x5A #if");
    QTest::newRow("stray 0x80 and 0xFF") << QByteArray("a\x80\xFFz") << QByteArray("a\x80\xFFz");
    QTest::newRow("lead byte at end") << QByteArray("give\xC4") << QByteArray("give\xC4");
    QTest::newRow("utf-8") << QByteArray("\xE4\xBD\xA0\xE5\xA5\xBD\r\n") << QByteArray("\xE4\xBD\xA0\xE5\xA5\xBD\r\n");
    QTest::newRow("crlf") << QByteArray("a\r\nb\r\n") << QByteArray("a\r\nb\r\n");
    QTest::newRow("lone lf") << QByteArray("a\nb\n") << QByteArray("a\nb\n");
    QTest::newRow("lone cr") << QByteArray("a\rb\r") << QByteArray("a\rb\r");
    QTest::newRow("all three mixed") << QByteArray("a\r\nb\nc\rd\n\r\n\r\re") << QByteArray("a\r\nb\nc\rd\n\r\n\r\re");
    QTest::newRow("empty") << QByteArray() << QByteArray();
}

void TestEditor::fileRoundTrip()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, saved);
    writeFile(path("in.txt"), bytes);
    QVERIFY(files->openScriptFile(path("in.txt")));
    QVERIFY(files->saveScriptFile(path("out.txt")));
    QCOMPARE(readBytes(path("out.txt")), saved);
    QVERIFY(!files->hasUnsavedChanges());
}

void TestEditor::everyTwoBytePairThroughTheBox()
{
    QByteArray all;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail != 0x7F)
                all.append(char(lead)).append(char(trail)).append("\r\n");
        }
    }
    QCOMPARE(all.size(), 23940 * 4);
    writeFile(path("pairs.txt"), all);
    QVERIFY(files->openScriptFile(path("pairs.txt")));
    QVERIFY(files->saveScriptFile(path("pairs-out.txt")));
    QVERIFY(readBytes(path("pairs-out.txt")) == all);
}

void TestEditor::randomBytesThroughTheBox()
{
    // No zero bytes (a file ends there) and no A-Z (the box makes them small); CR and LF often.
    QRandomGenerator random(42);
    for (int round = 0; round < 300; ++round) {
        QByteArray bytes(int(random.bounded(1, 400)), Qt::Uninitialized);
        for (char &b : bytes) {
            const int roll = int(random.bounded(20));
            b = roll == 0 ? '\r' : roll == 1 ? '\n' : char(random.bounded(1, 256));
            if (b >= 'A' && b <= 'Z')
                b = char(b | 0x80);
        }
        box->setScriptText(gbk::decode(bytes));
        QCOMPARE(gbk::encode(box->scriptText()), bytes);
    }
}

void TestEditor::lineEndsFollowEdits()
{
    box->setScriptText(QStringLiteral("ab\ncd\ref\r\ngh"));
    // Enter in the middle of the line that ends in a lone LF: the new break is "\r\n", the LF
    // stays at the end of what was the line.
    QTextCursor c(box->document());
    c.setPosition(1);
    box->setTextCursor(c);
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(box->scriptText(), QStringLiteral("a\r\nb\ncd\ref\r\ngh"));
    // Joining a line with the next keeps the line end of the next.
    c = box->textCursor();
    c.movePosition(QTextCursor::EndOfBlock);
    c.setPosition(c.position() + 1);
    c.deletePreviousChar(); // the LF line joins the CR line
    QCOMPARE(box->scriptText(), QStringLiteral("a\r\nbcd\ref\r\ngh"));
    // Pasted text, snippets and keywords bring "\r\n" whatever they held.
    box->moveCursor(QTextCursor::End);
    QMimeData paste;
    paste.setText(QStringLiteral("x\ny"));
    QApplication::clipboard()->setMimeData(new QMimeData);
    QApplication::clipboard()->setText(QStringLiteral("x\ny"));
    box->paste();
    box->appendSnippet(u"s\r\n");
    box->appendKeywordLine(u"#if");
    QCOMPARE(box->scriptText(), QStringLiteral("a\r\nbcd\ref\r\nghx\r\nys\r\n\r\n#if"));
    // Shift+Enter makes an ordinary line end too.
    box->moveCursor(QTextCursor::End);
    QTest::keyClick(box, Qt::Key_Return, Qt::ShiftModifier);
    QVERIFY(box->scriptText().endsWith(QStringLiteral("#if\r\n")));
}

void TestEditor::lineEndsSurviveEditsAcrossLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("edited");
    // Every line end kind before, between and after the lines an edit reaches.
    const QString text = QStringLiteral("a1\na2\ra3\r\na4\n\na5\ra6");
    QTest::newRow("several lines in one step") << text << QStringLiteral("b1\nb2\rb3\r\nb4\n\nb5\rb6");
    QTest::newRow("first and last line") << text << QStringLiteral("b1\na2\ra3\r\na4\n\na5\rb6");
    QTest::newRow("all lines end in LF") << QStringLiteral("a\na\na\n") << QStringLiteral("b\nb\nb\n");
    QTest::newRow("all lines end in CR") << QStringLiteral("xa\rxa\r") << QStringLiteral("xb\rxb\r");
}

// An edit that changes text in several lines at once (replacing in all of them, undoing or redoing
// it) reaches Qt as one change over those lines; no line end may move.
void TestEditor::lineEndsSurviveEditsAcrossLines()
{
    QFETCH(QString, text);
    QFETCH(QString, edited);
    box->setScriptText(text);
    QTextCursor edit(box->document());
    edit.beginEditBlock();
    for (QTextBlock block = box->document()->begin(); block.isValid(); block = block.next()) {
        const int at = block.text().indexOf(u'a');
        const int line = block.blockNumber();
        const bool wanted = edited.split(QRegularExpression(QStringLiteral("\r\n|\r|\n"))).value(line).contains(u'b');
        if (at < 0 || !wanted)
            continue;
        edit.setPosition(block.position() + at);
        edit.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
        edit.insertText(QStringLiteral("b"));
    }
    edit.endEditBlock();
    QCOMPARE(box->scriptText(), edited);
    box->undo();
    QCOMPARE(box->scriptText(), text);
    box->redo();
    QCOMPARE(box->scriptText(), edited);
    // Enter and typing afterwards still make "\r\n" where they split a line.
    QTextCursor end(box->document());
    end.movePosition(QTextCursor::End);
    box->setTextCursor(end);
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(box->scriptText(), edited + QStringLiteral("\r\n"));
}

void TestEditor::lineEndsComeBackWithUndo_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("edited");
    // Lines whose ends Qt removes and brings back as new lines.
    QTest::newRow("Delete joins a LF line with the next") << "join" << QStringLiteral("a1a2\ra3\r\na4\n\na5\ra6");
    QTest::newRow("Backspace over parts of four lines") << "backspace" << QStringLiteral("a4\n\na5\ra6");
    QTest::newRow("select all and type") << "retype" << QStringLiteral("x");
    QTest::newRow("Enter in a CR line") << "enter" << QStringLiteral("a1\na\r\n2\ra3\r\na4\n\na5\ra6");
}

// Undo and redo give back every line end an edit took away or moved, whatever the edit.
void TestEditor::lineEndsComeBackWithUndo()
{
    QFETCH(QString, edit);
    QFETCH(QString, edited);
    const QString text = QStringLiteral("a1\na2\ra3\r\na4\n\na5\ra6");
    box->setScriptText(text);
    box->setFocus();
    QTextCursor caret(box->document());
    if (edit == u"join") {
        caret.setPosition(2);
        box->setTextCursor(caret);
        QTest::keyClick(box, Qt::Key_Delete);
    } else if (edit == u"backspace") {
        caret.setPosition(1);
        caret.setPosition(box->document()->findBlockByNumber(3).position() + 1, QTextCursor::KeepAnchor);
        box->setTextCursor(caret);
        QTest::keyClick(box, Qt::Key_Backspace);
    } else if (edit == u"retype") {
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_X);
    } else {
        caret.setPosition(box->document()->findBlockByNumber(1).position() + 1);
        box->setTextCursor(caret);
        QTest::keyClick(box, Qt::Key_Return);
    }
    QCOMPARE(box->scriptText(), edited);
    for (int round = 0; round < 2; ++round) {
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(box->scriptText(), text);
        QTest::keyClick(box, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(box->scriptText(), edited);
    }
}

void TestEditor::largeEditsAreOneUndoStepWithTheirLineEnds_data()
{
    QTest::addColumn<QString>("edit");
    QTest::newRow("replace all, more matches than are replaced in place") << "replace all";
    QTest::newRow("select all and type") << "retype";
    QTest::newRow("paste more lines than are pasted in place") << "paste";
    QTest::newRow("delete most lines from the box's menu") << "menu delete";
}

// Changes too large for the box's own editing are built anew (see scriptrewrite.h): the same bytes,
// the lower-case rule, one step of undo, and an undo back to the opened file leaves nothing to save.
void TestEditor::largeEditsAreOneUndoStepWithTheirLineEnds()
{
    QFETCH(QString, edit);
    QVERIFY(ScriptSearch::kMatchesReplacedInPlace < 110000 && ScriptBox::kLinesEditedInPlace < 110000);
    QByteArray bytes;
    const QByteArray lines[] = {"give a\r\n", "give b\n", "give c\r"};
    for (int i = 0; i < 110000; ++i)
        bytes += lines[i % 3];
    bytes += "end";
    QVERIFY(writeFile(path("large.txt"), bytes));
    QVERIFY(files->openScriptFile(path("large.txt")));
    box->setFocus();
    const QTextDocument *opened = box->document();
    QByteArray edited;
    if (edit == u"replace all") {
        QTest::keyClick(box, Qt::Key_H, Qt::ControlModifier);
        FindReplaceWindow *find = window->findChild<FindReplaceWindow *>();
        QVERIFY(find);
        find->findField()->setText(QStringLiteral("GIVE"));
        find->findChild<QLineEdit *>(QStringLiteral("替换为"))->setText(QStringLiteral("TAKE"));
        find->findChild<QPushButton *>(QStringLiteral("全部替换"))->click();
        QCOMPARE(find->findChild<QLabel *>(QStringLiteral("查找结果"))->text(),
                 QStringLiteral("已替换 110000 处。可以用 Ctrl+Z 撤销。"));
        edited = QByteArray(bytes).replace("give", "take");
        find->close();
        box->setFocus();
    } else if (edit == u"retype") {
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_X, Qt::ShiftModifier);
        edited = "x";
    } else if (edit == u"paste") {
        box->moveCursor(QTextCursor::End);
        QApplication::clipboard()->setText(QString(QStringLiteral("P\n")).repeated(100001));
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        edited = bytes + QByteArray("p\r\n").repeated(100001);
    } else {
        QTextCursor lines(box->document()->findBlockByNumber(1));
        lines.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        box->setTextCursor(lines);
        QTimer::singleShot(0, [] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            QVERIFY(menu);
            for (QAction *action : menu->actions())
                if (action->isVisible() && action->text().contains(QStringLiteral("Delete")))
                    action->trigger();
            menu->close();
        });
        QContextMenuEvent menuAsked(QContextMenuEvent::Mouse, QPoint(20, 20),
                                    box->viewport()->mapToGlobal(QPoint(20, 20)));
        QApplication::sendEvent(box->viewport(), &menuAsked);
        edited = "give a\r\n";
    }
    QCOMPARE(gbk::encode(box->scriptText()), edited);
    QVERIFY(box->document() != opened); // built anew, not edited line by line
    QVERIFY(files->hasUnsavedChanges());
    for (int round = 0; round < 2; ++round) {
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(gbk::encode(box->scriptText()), bytes);
        QVERIFY(!files->hasUnsavedChanges());
        QTest::keyClick(box, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(gbk::encode(box->scriptText()), edited);
        QVERIFY(files->hasUnsavedChanges());
    }
    // Saved after the change, an undo leaves something to save.
    QVERIFY(files->saveScriptFile(path("large.txt")));
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(gbk::encode(box->scriptText()), bytes);
    QVERIFY(files->hasUnsavedChanges());
}

void TestEditor::largeEditUndoShowsProgressAndCanBeCancelled()
{
    // 48 MB of script lines, replaced by one letter: undoing that builds them again, well over a second.
    const QString line = QStringLiteral("#if checklevel 35 给予 屠龙 1 <传送到比奇城/@bq>\r\n");
    const QString script = line.repeated((48 << 20) / gbk::encode(line).size());
    box->setScriptText(script);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_X);
    QCOMPARE(box->scriptText(), QStringLiteral("x"));

    ModalAnswerer answers(QStringList{});
    answers.plan([](QWidget *progress) { progress->findChild<QPushButton *>(QStringLiteral("取消"))->click(); });
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(answers.finished(1));
    QCOMPARE(answers.seen(), QStringList{QStringLiteral("撤销|说明=正在改写脚本。按“取消”，脚本保持原样。")});
    // Cancelled: the letter stays, and the undo is still there to be done.
    QCOMPARE(box->scriptText(), QStringLiteral("x"));
    QTRY_VERIFY(box->document()->isUndoAvailable() && !box->document()->isRedoAvailable());

    answers.leaveAlone(QStringLiteral("撤销"));
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(box->scriptText() == script);
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY2(answers.unexpected() == 0, qPrintable(answers.seen().join(u'#')));
    QVERIFY(box->document()->isRedoAvailable());
}

void TestEditor::capitalsBecomeSmallOnEveryPath_data()
{
    QTest::addColumn<QString>("path");
    for (const char *p : {"typing", "input method", "paste", "drop", "program", "file", "explanation"})
        QTest::newRow(p) << QString::fromLatin1(p);
}

void TestEditor::capitalsBecomeSmallOnEveryPath()
{
    QFETCH(QString, path);
    const QString capitals = QStringLiteral("#IF Give 圣战戒指");
    const QString small = QStringLiteral("#if give 圣战戒指");
    box->setFocus();
    if (path == u"typing") {
        QTest::keyClicks(box, QStringLiteral("#IF Give "));
        box->insertPlainText(QStringLiteral("圣战戒指")); // Chinese arrives by input method, below
        QCOMPARE(box->scriptText(), small);
    } else if (path == u"input method") {
        QInputMethodEvent commit;
        commit.setCommitString(capitals);
        QApplication::sendEvent(box, &commit);
        QCOMPARE(box->scriptText(), small);
    } else if (path == u"paste") {
        QApplication::clipboard()->setText(capitals);
        box->paste();
        QCOMPARE(box->scriptText(), small);
    } else if (path == u"drop") {
        QMimeData data;
        data.setText(capitals);
        const QPoint at = box->viewport()->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box->viewport(), &enter);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box->viewport(), &drop);
        QCOMPARE(box->scriptText(), small);
    } else if (path == u"program") {
        box->setScriptText(capitals);
        QCOMPARE(box->scriptText(), small);
        box->appendSnippet(u"[@HeroNGLevelUp]\r\n");
        QCOMPARE(box->scriptText(), small + QStringLiteral("[@heronglevelup]\r\n"));
    } else if (path == u"file") {
        writeFile(this->path("caps.txt"), gbk::encode(capitals));
        QVERIFY(files->openScriptFile(this->path("caps.txt")));
        QCOMPARE(box->scriptText(), small);
    } else if (path == u"explanation") {
        explanation->setBoxText(capitals);
        QCOMPARE(explanation->boxText(), small);
    }
}

void TestEditor::unreadableFileKeepsTheBox_data()
{
    QTest::addColumn<QString>("name"); // in the test's folder, or an absolute path
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing file") << QStringLiteral("missing.txt") << QStringLiteral("文件或文件夹不存在");
    QTest::newRow("a folder") << QStringLiteral("folder.txt") << QStringLiteral("这是一个文件夹，不是文件");
    // Nothing but regular files: a pipe would block the program, a device would fill its memory.
    QTest::newRow("a FIFO") << QStringLiteral("fifo.txt") << QStringLiteral("这是一个管道（FIFO），不是普通文件");
    QTest::newRow("/dev/zero") << localPathOfHostFile(QStringLiteral("/dev/zero")) << QStringLiteral("这是一个设备，不是普通文件");
    QTest::newRow("/dev/urandom") << localPathOfHostFile(QStringLiteral("/dev/urandom")) << QStringLiteral("这是一个设备，不是普通文件");
    // A file the kernel makes up as it is read: /proc/kmsg would wait for ever. (Windows has none.)
    if (!runningUnderWine())
        QTest::newRow("/proc/self/status") << QStringLiteral("/proc/self/status") << QStringLiteral("这是系统内核的虚拟文件");
    QTest::newRow("name too long") << QString(300, u'x') + QStringLiteral(".txt") << QStringLiteral("文件名太长");
    QTest::newRow("a file as folder") << QStringLiteral("plain.txt/inner.txt") << QStringLiteral("路径中有一部分不是文件夹");
    QTest::newRow("2 GB, sparse") << QStringLiteral("huge.txt") << QStringLiteral("文件太大，脚本最大只能是 1024 MB");
}

void TestEditor::unreadableFileKeepsTheBox()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    QDir(dir->path()).mkdir(QStringLiteral("folder.txt"));
    QVERIFY(writeFile(path(QStringLiteral("plain.txt")), "x"));
    const QString fifo = hostPath(path(QStringLiteral("fifo.txt")));
    QVERIFY(runHostProgram(QStringLiteral("mkfifo"), {QStringLiteral("-m"), QStringLiteral("600"), fifo}).ok());
    QFile huge(path(QStringLiteral("huge.txt")));
    QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(qint64(2) << 30));
    // A writer that would feed the FIFO after a while, so that a reader stuck in it comes back.
    HostProcess writer;
    writer.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("sleep 2; echo x > \"$0\""), fifo});
    box->setScriptText(QStringLiteral("[@main]\r\n我的脚本"));
    ModalAnswerer answers(QStringList{});
    answers.plan(QStringLiteral("Ok"));
    QElapsedTimer time;
    time.start();
    QVERIFY(!files->openScriptFile(QDir(dir->path()).filePath(name)));
    QVERIFY(answers.finished());
    QVERIFY2(time.elapsed() < 1000, qPrintable(QString::number(time.elapsed())));
    writer.kill();
    writer.waitForFinished(3000);
    QCOMPARE(box->scriptText(), QStringLiteral("[@main]\r\n我的脚本"));
    const QString seen = answers.seen().value(0);
    QVERIFY2(seen.contains(QDir::toNativeSeparators(QDir(dir->path()).filePath(name))), qPrintable(seen));
    QVERIFY2(seen.contains(QStringLiteral("原因：") + reason), qPrintable(seen));
    QVERIFY(seen.contains(QStringLiteral("脚本框中的内容没有改变")));
}

void TestEditor::failedSaveLeavesTheFile_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QString>("reason"); // what the system reported, in words
    QTest::newRow("read-only folder") << true << QStringLiteral("磁盘是只读的");
    QTest::newRow("full disk") << false << QStringLiteral("磁盘空间不足");
}

void TestEditor::failedSaveLeavesTheFile()
{
    QFETCH(bool, readOnly);
    QFETCH(QString, reason);
    TmpfsMount mount(64 * 1024);
    if (!mount.isMounted())
        QSKIP(qPrintable(QStringLiteral("cannot mount a small tmpfs here: ") + mount.reason()));
    const QString target = mount.path() + QStringLiteral("/script.txt");
    const QByteArray old("old script\r\n");
    QVERIFY(writeFile(target, old));
    if (readOnly) {
        QVERIFY2(mount.remountReadOnly(), qPrintable(mount.reason()));
        box->setScriptText(QStringLiteral("new"));
    } else {
        // Bigger than what is left on the 64 KiB disk.
        box->setScriptText(QString(200 * 1024, u'x'));
    }
    ModalAnswerer answers(QStringList{});
    answers.plan(QStringLiteral("Ok"));
    QVERIFY(!files->saveScriptFile(target));
    QVERIFY(answers.finished());
    QCOMPARE(readBytes(target), old);
    QVERIFY(answers.seen().value(0).contains(QStringLiteral("script.txt")));
    if (readOnly && runningUnderWine())
        QEXPECT_FAIL("", "Wine reports a read-only Linux file system as a refused permission", Continue);
    QVERIFY2(answers.seen().value(0).contains(QStringLiteral("原因：") + reason), qPrintable(answers.seen().value(0)));
    QVERIFY(answers.seen().value(0).contains(QStringLiteral("磁盘上的文件没有改变")));
    QCOMPARE(QDir(mount.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("script.txt")});
}

void TestEditor::saveKeepsTheFilesModeAndLinks()
{
    if (runningUnderWine())
        QSKIP("Windows has no Unix file modes, and QFile::link makes a shortcut there, not a symbolic link");
    // The new file takes the old one's mode; a link stays a link and its file gets the script.
    QVERIFY(writeFile(path("real.txt"), "old"));
    QVERIFY(QFile::setPermissions(path("real.txt"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    QVERIFY(QFile::link(path("real.txt"), path("link.txt")));
    box->setScriptText(QStringLiteral("#act"));
    QVERIFY(files->saveScriptFile(path("link.txt")));
    QVERIFY(QFileInfo(path("link.txt")).isSymLink());
    QCOMPARE(readBytes(path("real.txt")), QByteArray("#act"));
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    QCOMPARE(QFile::permissions(path("real.txt")) & others, QFileDevice::ReadGroup);
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files | QDir::System | QDir::Hidden), (QStringList{"link.txt", "real.txt"}));
}

void TestEditor::namesInGbkBytesOpenAndSave()
{
    if (runningUnderWine())
        QSKIP("Windows keeps names as UTF-16: no name is in GBK bytes");
    // A script of a server folder unpacked from a Windows archive: its folder and its name in GBK
    // bytes, given on the command line from inside that folder.
    const QByteArray folder = QFile::encodeName(dir->path()) + '/' + gbk::encode(u"比奇");
    const QByteArray file = folder + '/' + gbk::encode(u"仓库.txt");
    QVERIFY(makeFolderAtBytes(folder) && writeFileAtBytes(file, gbk::encode(u"[@main]\r\n你好")));
    const QString here = QDir::currentPath();
    QVERIFY(enterFolderAtBytes(folder));
    QByteArray program("suichuan-editor"), name = gbk::encode(u"仓库.txt");
    char *argv[] = {program.data(), name.data()};
    const QStringList arguments = commandLineArguments(2, argv);
    const QString absolute = absoluteFilePath(arguments.value(1));
    QVERIFY(QDir::setCurrent(here));
    QCOMPARE(arguments, (QStringList{"suichuan-editor", "仓库.txt"}));
    const QString readable = path(QStringLiteral("比奇/仓库.txt"));
    QCOMPARE(absolute, readable);

    QVERIFY(files->openScriptFile(absolute));
    QCOMPARE(box->scriptText(), QStringLiteral("[@main]\r\n你好"));
    box->moveCursor(QTextCursor::End);
    QTest::keyClicks(box, QStringLiteral("!"));
    QVERIFY(files->saveScriptFile(absolute));
    QCOMPARE(readFileAtBytes(file), gbk::encode(u"[@main]\r\n你好!"));
    QVERIFY(!QFile::exists(readable)); // no second file under the name's UTF-8 bytes
}

void TestEditor::zeroByteEndsTheTextAndIsReported()
{
    writeFile(path("zero.txt"), QByteArray("ab\0cd", 5));
    ModalAnswerer answers(QStringList{});
    answers.plan(QStringLiteral("Ok"));
    QVERIFY(files->openScriptFile(path("zero.txt")));
    QVERIFY(answers.finished());
    QCOMPARE(box->scriptText(), QStringLiteral("ab"));
    QVERIFY(answers.seen().value(0).contains(QStringLiteral("第 3 个字节")));
}

// Watches for the open's progress window, which the answerer leaves alone.
class ProgressWatch : public QObject
{
public:
    ProgressWatch()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            const QWidget *modal = QApplication::activeModalWidget();
            if (modal && modal->isVisible() && modal->windowTitle() == u"打开脚本")
                seen = true;
        });
        m_timer.start(10);
    }
    bool seen = false;

private:
    QTimer m_timer;
};

void TestEditor::longOpenShowsProgressAndCanBeCancelled()
{
    // 64 MB of script lines: well over a second to open, the most of it the text document's own work.
    const QByteArray line = gbk::encode(u"#if checklevel 35 给予 屠龙 1 <传送到比奇城/@bq>\r\n");
    QByteArray script;
    script.reserve(64 << 20);
    while (script.size() < (64 << 20))
        script += line;
    QVERIFY(writeFile(path("long.txt"), script));
    QVERIFY(writeFile(path("short.txt"), script.left(256 * 1024)));
    const QString old = QStringLiteral("[@main]\r\n我的脚本");
    box->setScriptText(old);
    QTextCursor caret(box->document());
    caret.setPosition(3);
    box->setTextCursor(caret);

    ModalAnswerer answers(QStringList{});
    QElapsedTimer clock;
    qint64 shownAfterMs = -1;
    answers.plan([&](QWidget *progress) {
        shownAfterMs = clock.elapsed();
        keepScreenshot(progress->grab().toImage(), QStringLiteral("open-progress"));
        progress->findChild<QPushButton *>(QStringLiteral("取消"))->click();
    });
    clock.start();
    QVERIFY(!files->openScriptFile(path("long.txt")));
    QVERIFY(answers.finished(1));
    QCOMPARE(answers.seen(), QStringList{QStringLiteral("打开脚本|说明=正在打开 ") + QDir::toNativeSeparators(path("long.txt"))});
    QVERIFY2(shownAfterMs >= 900, qPrintable(QString::number(shownAfterMs)));
    // Cancelled: the old text, its caret and nothing to save.
    QCOMPARE(box->scriptText(), old);
    QCOMPARE(box->textCursor().position(), 3);
    QVERIFY(!QApplication::activeModalWidget());

    // The program ends while the open runs (QCoreApplication::exit leaves every event loop and lets
    // none start again): the open gives up at once, like a cancelled one.
    answers.plan([](QWidget *) { QCoreApplication::exit(0); });
    QVERIFY(!files->openScriptFile(path("long.txt")));
    QVERIFY(answers.finished(1));
    QCOMPARE(box->scriptText(), old);
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    QCoreApplication::exec(); // the test goes on: loops may run again

    // A quick open shows no window at all; a long one shows it until the text is all there.
    ProgressWatch watch;
    answers.leaveAlone(QStringLiteral("打开脚本"));
    QVERIFY(files->openScriptFile(path("short.txt")));
    QVERIFY(!watch.seen);
    QVERIFY(files->openScriptFile(path("long.txt")));
    QVERIFY(watch.seen);
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY2(answers.unexpected() == 0, qPrintable(answers.seen().join(u'#')));
    QCOMPARE(box->document()->blockCount(), int(script.size() / line.size()) + 1);
    QVERIFY(gbk::encode(box->scriptText()) == script);
    QCOMPARE(box->textCursor().position(), 0);
    QVERIFY(!box->document()->isUndoAvailable());
    QVERIFY(!files->hasUnsavedChanges());
}

void TestEditor::linesAcrossThePiecesOfALongOpen()
{
    // A long script is read and decoded piece by piece: no line end, no GBK character and no "\r\n"
    // may be split where one piece ends. Lines of every length and every kind of line end, and a
    // stretch without a line feed, around the pieces' 256 KB.
    QRandomGenerator random(7);
    QByteArray script;
    const QByteArray ends[] = {"\r\n", "\n", "\r", "\r\n\r\n", "\n\r"};
    while (script.size() < 3 * 1024 * 1024) {
        const int length = int(random.bounded(random.bounded(8) == 0 ? 2000 : 60));
        for (int i = 0; i < length; ++i)
            script += random.bounded(3) == 0 ? QByteArray("\xC4\xE3") : QByteArray(1, char(random.bounded(0x61, 0x7B)));
        script += ends[random.bounded(5)];
    }
    script += QByteArray(300 * 1024, 'a') + "\r" + QByteArray(300 * 1024, 'b') + "\xC4"; // a lone lead byte last
    QVERIFY(writeFile(path("pieces.txt"), script));
    QVERIFY(files->openScriptFile(path("pieces.txt")));
    QVERIFY(files->saveScriptFile(path("pieces-out.txt")));
    QVERIFY(readBytes(path("pieces-out.txt")) == script);
    // The box's own edits still keep the line ends of the opened text.
    QTextCursor c(box->document());
    c.movePosition(QTextCursor::End);
    c.insertText(QStringLiteral("x"));
    QVERIFY(box->scriptText().endsWith(QStringLiteral("\r") + QString(300 * 1024, u'b') + QChar(gbk::kEscapeBase + 0xC4) + u'x'));
}

void TestEditor::charactersGbkCannotHoldAreNamedAndNothingIsWritten()
{
    writeFile(path("kept.txt"), "kept");
    box->setScriptText(QStringLiteral("give 😀"));
    ModalAnswerer answers(QStringList{});
    answers.plan(QStringLiteral("Ok"));
    QVERIFY(!files->saveScriptFile(path("kept.txt")));
    QVERIFY(answers.finished());
    QVERIFY(answers.seen().value(0).contains(QStringLiteral("😀")));
    QCOMPARE(readBytes(path("kept.txt")), QByteArray("kept"));
}

void TestEditor::eachFileKeepsItsEncoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text"); // what the box shows
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QByteArray>("saved"); // after "屠龙 " was typed at the start of the second line
    const QByteArray bom("\xEF\xBB\xBF");
    const auto u8 = [](const char16_t *t) { return QString::fromUtf16(t).toUtf8(); };
    const auto gb = [](const char16_t *t) { return gbk::encode(QString::fromUtf16(t)); };
    QTest::newRow("gbk") << gb(u"[@战士导师]\r\n#SAY\r\n") << QStringLiteral("[@战士导师]\r\n#say\r\n") << "GBK"
                         << gb(u"[@战士导师]\r\n屠龙 #say\r\n");
    QTest::newRow("gbk, user-defined area") << QByteArray("\xA9\xFB\r\ngive\r\n") << gbk::decode("\xA9\xFB\r\ngive\r\n")
                                            << "GBK" << QByteArray("\xA9\xFB\r\n") + gb(u"屠龙 give\r\n");
    QTest::newRow("gbk with bytes that are not text")
        << QByteArray("a\x80\xFF\r\nb\xC4") << gbk::decode("a\x80\xFF\r\nb\xC4") << "GBK"
        << QByteArray("a\x80\xFF\r\n") + gb(u"屠龙 b") + "\xC4";
    QTest::newRow("utf-8") << u8(u"[@战士导师]\r\n#SAY\r\n") << QStringLiteral("[@战士导师]\r\n#say\r\n") << "UTF-8"
                           << u8(u"[@战士导师]\r\n屠龙 #say\r\n");
    QTest::newRow("utf-8 with bom") << bom + u8(u"[@战士导师]\r\n#SAY\r\n") << QStringLiteral("[@战士导师]\r\n#say\r\n")
                                    << "UTF-8（带 BOM）" << bom + u8(u"[@战士导师]\r\n屠龙 #say\r\n");
    QTest::newRow("utf-8 with bom and bytes that are not text")
        << bom + "a\xC4\r\nb\n"
        << QStringLiteral("a") + QChar(gbk::kEscapeBase + 0xC4) + QStringLiteral("\r\nb\n") << "UTF-8（带 BOM）"
        << bom + "a\xC4\r\n" + u8(u"屠龙 b\n");
    QTest::newRow("ascii only") << QByteArray("[@main]\nGIVE") << QStringLiteral("[@main]\ngive") << "GBK"
                                << QByteArray("[@main]\n") + gb(u"屠龙 give");
    QTest::newRow("utf-8, mixed line ends") << u8(u"说\r\n话\n你\r好\n\r") << QStringLiteral("说\r\n话\n你\r好\n\r")
                                            << "UTF-8" << u8(u"说\r\n屠龙 话\n你\r好\n\r");
    QTest::newRow("gbk, mixed line ends") << gb(u"说\r\n话\n你\r好\n\r") << QStringLiteral("说\r\n话\n你\r好\n\r")
                                          << "GBK" << gb(u"说\r\n屠龙 话\n你\r好\n\r");
}

// Each file opens readable in its own encoding, shows it checked, and is saved back in it: byte for
// byte but for the line typed into and the capitals made small.
void TestEditor::eachFileKeepsItsEncoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(QString, encoding);
    QFETCH(QByteArray, saved);
    writeFile(path("in.txt"), bytes);
    QVERIFY(files->openScriptFile(path("in.txt")));
    QCOMPARE(box->scriptText(), text);
    QCOMPARE(checkedEncoding(), encoding);
    typeAtLineStart(1, QStringLiteral("屠龙 "));
    QVERIFY(files->saveScriptFile(path("in.txt")));
    QCOMPARE(readBytes(path("in.txt")), saved);
    QCOMPARE(checkedEncoding(), encoding);
}

void TestEditor::longOpenDecidesTheEncodingOnTheWay_data()
{
    QTest::addColumn<bool>("gbkLineLate");
    QTest::newRow("utf-8 throughout") << false;
    QTest::newRow("utf-8 for megabytes, then a gbk line") << true;
}

// A long open decides the encoding while the box already fills: from the first byte beyond ASCII,
// which comes after several pieces, to a GBK line megabytes later that makes it all GBK after all.
void TestEditor::longOpenDecidesTheEncodingOnTheWay()
{
    QFETCH(bool, gbkLineLate);
    QRandomGenerator random(21);
    QByteArray script;
    const QByteArray asciiLines[] = {"goto @next\r\n", "break\n", "#act\r", "\r\n"};
    while (script.size() < 600 * 1024)
        script += asciiLines[random.bounded(4)];
    const QByteArray utf8Lines[] = {QStringLiteral("说：你好\r\n").toUtf8(), QStringLiteral("<传送/@bq>\n").toUtf8(),
                                    QStringLiteral("给予 屠龙\r").toUtf8(), "\r\n"};
    while (script.size() < 3 * 1024 * 1024)
        script += utf8Lines[random.bounded(4)];
    if (gbkLineLate)
        script += gbk::encode(u"给予 屠龙 1\r\n");
    script += utf8Lines[0];
    QVERIFY(writeFile(path("long.txt"), script));
    QVERIFY(files->openScriptFile(path("long.txt")));
    const ScriptEncoding encoding = gbkLineLate ? ScriptEncoding::Gbk : ScriptEncoding::Utf8;
    QCOMPARE(checkedEncoding(), encodingName(encoding));
    QVERIFY(box->scriptText() == decodeScriptAs(encoding, script));
    QVERIFY(files->saveScriptFile(path("long-out.txt")));
    QVERIFY(readBytes(path("long-out.txt")) == script);
}

void TestEditor::encodingMenuReadsTheUnchangedFileAgain()
{
    // "[@战士]" in GBK happens to be valid UTF-8: the rule misjudges it, the user puts it right.
    const QByteArray misjudged = gbk::encode(u"[@战士]\r\n#act\r\ngoto @战士");
    writeFile(path("npc.txt"), misjudged);
    QVERIFY(files->openScriptFile(path("npc.txt")));
    QCOMPARE(checkedEncoding(), QStringLiteral("UTF-8"));
    QVERIFY(box->scriptText() != QStringLiteral("[@战士]\r\n#act\r\ngoto @战士"));
    typeAtLineStart(1, QString());
    QTextCursor caret = box->textCursor();
    caret.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 2);
    box->setTextCursor(caret);

    ModalAnswerer answers(QStringList{});
    answers.plan(QStringLiteral("Ok"));
    chooseEncoding(QStringLiteral("GBK"));
    QVERIFY(answers.finished());
    QVERIFY2(answers.seen().value(0).contains(QStringLiteral("已按 GBK 编码重新读入")),
             qPrintable(answers.seen().value(0)));
    QVERIFY(!answers.seen().value(0).contains(QStringLiteral("乱码")));
    QCOMPARE(box->scriptText(), QStringLiteral("[@战士]\r\n#act\r\ngoto @战士"));
    QCOMPARE(checkedEncoding(), QStringLiteral("GBK"));
    QCOMPARE(box->textCursor().blockNumber(), 1); // the caret stays where it was
    QCOMPARE(box->textCursor().positionInBlock(), 2);
    QVERIFY(!files->hasUnsavedChanges());
    QVERIFY(files->saveScriptFile(path("npc.txt")));
    QCOMPARE(readBytes(path("npc.txt")), misjudged);

    // Changed on disk since: read as it is now, and said so; bytes that are not UTF-8 are named
    // and still come back unchanged.
    const QByteArray changed = gbk::encode(u"[@战士]\r\n#act\r\n给予 屠龙 1\r\n");
    writeFile(path("npc.txt"), changed);
    answers.plan([](QWidget *message) {
        keepScreenshot(message->grab().toImage(), QStringLiteral("encoding-read-again"));
        qobject_cast<QMessageBox *>(message)->button(QMessageBox::Ok)->click();
    });
    chooseEncoding(QStringLiteral("UTF-8"));
    QVERIFY(answers.finished());
    const QString said = answers.seen().value(1);
    QVERIFY2(said.contains(QStringLiteral("已按 UTF-8 编码重新读入"))
                 && said.contains(QStringLiteral("不是 UTF-8 文字")) && said.contains(QStringLiteral("被改过")),
             qPrintable(said));
    QCOMPARE(checkedEncoding(), QStringLiteral("UTF-8"));
    QVERIFY(files->saveScriptFile(path("npc.txt")));
    QCOMPARE(readBytes(path("npc.txt")), changed);

    // The file is gone: the open says why, the box and the encoding stay.
    const QString before = box->scriptText();
    QVERIFY(QFile::remove(path("npc.txt")));
    answers.plan(QStringLiteral("Ok"));
    chooseEncoding(QStringLiteral("GBK"));
    QVERIFY(answers.finished());
    QVERIFY(answers.seen().value(2).contains(QStringLiteral("无法打开文件")));
    QCOMPARE(answers.seen().size(), 3);
    QCOMPARE(box->scriptText(), before);
    QCOMPARE(checkedEncoding(), QStringLiteral("UTF-8"));
}

void TestEditor::encodingMenuSetsWhatTheNextSaveWrites()
{
    ModalAnswerer answers(QStringList{});
    // Read again as UTF-8 with BOM: the file has no mark yet, so there is something to save.
    const QByteArray plain = gbk::encode(u"[@main]\r\n你好");
    writeFile(path("plain.txt"), plain);
    QVERIFY(files->openScriptFile(path("plain.txt")));
    answers.plan(QStringLiteral("Ok"));
    chooseEncoding(QStringLiteral("UTF-8（带 BOM）"));
    QVERIFY(answers.finished());
    QVERIFY(answers.seen().value(0).contains(QStringLiteral("已按 UTF-8（带 BOM） 编码重新读入")));
    QVERIFY(files->hasUnsavedChanges());
    QVERIFY(files->saveScriptFile(path("plain.txt")));
    QCOMPARE(readBytes(path("plain.txt")), "\xEF\xBB\xBF" + plain);

    // UTF-8 with and without the mark read alike: only the next save changes, and until it is
    // written there is something to save.
    const QByteArray utf8 = QStringLiteral("[@战士导师]\r\n").toUtf8();
    writeFile(path("bom.txt"), "\xEF\xBB\xBF" + utf8);
    QVERIFY(files->openScriptFile(path("bom.txt")));
    answers.plan(QStringLiteral("Ok"));
    chooseEncoding(QStringLiteral("UTF-8"));
    QVERIFY(answers.finished());
    QVERIFY(answers.seen().value(1).contains(QStringLiteral("去掉文件开头的字节顺序标记")));
    QVERIFY(files->hasUnsavedChanges());
    QVERIFY(files->saveScriptFile(path("bom.txt")));
    QCOMPARE(readBytes(path("bom.txt")), utf8);
    QVERIFY(!files->hasUnsavedChanges());

    // Edited: the choice is for the next save, the file is not read again. Bytes that are not text
    // survive the change of encoding.
    writeFile(path("gbk.txt"), "a\x80\r\n" + gbk::encode(u"你好"));
    QVERIFY(files->openScriptFile(path("gbk.txt")));
    typeAtLineStart(1, QStringLiteral("说"));
    answers.plan(QStringLiteral("Ok"));
    chooseEncoding(QStringLiteral("UTF-8（带 BOM）"));
    QVERIFY(answers.finished());
    QVERIFY2(answers.seen().value(2).contains(QStringLiteral("下次保存时按 UTF-8（带 BOM） 编码写入")),
             qPrintable(answers.seen().value(2)));
    QCOMPARE(checkedEncoding(), QStringLiteral("UTF-8（带 BOM）"));
    QVERIFY(files->saveScriptFile(path("gbk.txt")));
    QCOMPARE(readBytes(path("gbk.txt")),
             "\xEF\xBB\xBF"
             "a\x80\r\n"
                 + QStringLiteral("说你好").toUtf8());

    // A character the chosen encoding cannot hold is named at once, and the save is refused.
    writeFile(path("emoji.txt"), QStringLiteral("give 😀\r\n").toUtf8());
    QVERIFY(files->openScriptFile(path("emoji.txt")));
    typeAtLineStart(1, QStringLiteral("x"));
    answers.plan(QStringLiteral("Ok"));
    chooseEncoding(QStringLiteral("GBK"));
    answers.plan(QStringLiteral("Ok"));
    QVERIFY(!files->saveScriptFile(path("emoji.txt")));
    QVERIFY(answers.finished());
    QVERIFY2(answers.seen().value(3).contains(QStringLiteral("GBK 编码无法保存的字符：😀")),
             qPrintable(answers.seen().value(3)));
    QVERIFY2(answers.seen().value(4).contains(QStringLiteral("脚本中有 GBK 编码无法保存的字符：😀")),
             qPrintable(answers.seen().value(4)));
    QCOMPARE(readBytes(path("emoji.txt")), QStringLiteral("give 😀\r\n").toUtf8());

    // Clearing starts a new script: GBK again.
    answers.plan(QStringLiteral("Ok"));
    files->clearScript();
    QVERIFY(answers.finished());
    QCOMPARE(checkedEncoding(), QStringLiteral("GBK"));
    QCOMPARE(files->encoding(), ScriptEncoding::Gbk);
}

void TestEditor::saveDialogAddsTxtAsksBeforeReplacingAndRemembers()
{
    box->setScriptText(QStringLiteral("#if"));
    ModalAnswerer answers(QStringList{});
    answers.plan(QStringLiteral("file:") + path("noext"));
    QVERIFY(files->saveScript());
    QVERIFY(answers.finished());
    QCOMPARE(readBytes(path("noext.txt")), QByteArray("#if"));

    // The second time the dialog opens with that path, and replacing asks first.
    box->setScriptText(QStringLiteral("#act"));
    QString offered;
    answers.plan([&offered](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        QCOMPARE(dialog->nameFilters(), QStringList{QStringLiteral("*.txt")});
        offered = dialog->selectedFiles().value(0);
        QTest::keyClick(dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")), Qt::Key_Return);
    });
    answers.plan(QStringLiteral("Yes")); // "already exists, replace?"
    QVERIFY(files->saveScript());
    QVERIFY(answers.finished());
    QCOMPARE(offered, path("noext.txt"));
    QCOMPARE(readBytes(path("noext.txt")), QByteArray("#act"));

    // The open dialog keeps its own path: it has none yet.
    answers.plan([&offered](QWidget *modal) {
        offered = qobject_cast<QFileDialog *>(modal)->selectedFiles().value(0);
        qobject_cast<QFileDialog *>(modal)->reject();
    });
    files->openScript();
    QVERIFY(answers.finished());
    QVERIFY(!offered.endsWith(QStringLiteral("noext.txt")));
}

void TestEditor::saveDialogOffersTheOpenedScript()
{
    QVERIFY(QDir().mkpath(path("比奇")));
    writeFile(path("比奇/屠夫.txt"), "[@main]");
    QVERIFY(files->openScriptFile(path("比奇/屠夫.txt")));
    QString offered, folder;
    ModalAnswerer answers({[&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        offered = dialog->selectedFiles().value(0);
        folder = dialog->directory().absolutePath();
        dialog->reject();
    }});
    QVERIFY(!files->saveScript());
    QVERIFY(answers.finished());
    QCOMPARE(offered, path("比奇/屠夫.txt"));
    QCOMPARE(folder, path("比奇"));
}

void TestEditor::cancelledDialogsChangeNothing()
{
    writeFile(path("a.txt"), "file");
    box->setScriptText(QStringLiteral("box"));
    ModalAnswerer answers(QStringList{});
    answers.plan(QStringLiteral("close"));
    files->openScript();
    answers.plan(QStringLiteral("close"));
    QVERIFY(!files->saveScript());
    QVERIFY(answers.finished());
    QCOMPARE(box->scriptText(), QStringLiteral("box"));
    QCOMPARE(readBytes(path("a.txt")), QByteArray("file"));
}

void TestEditor::dialogsKeepTheCurrentDirectory()
{
    const QString before = QDir::currentPath();
    writeFile(path("in.txt"), "x");
    ModalAnswerer answers(QStringList{});
    answers.plan(QStringLiteral("file:") + path("in.txt"));
    files->openScript();
    answers.plan(QStringLiteral("file:") + path("out.txt"));
    files->saveScript();
    QVERIFY(answers.finished());
    QCOMPARE(QDir::currentPath(), before);
    QCOMPARE(readBytes(path("out.txt")), QByteArray("x"));
}

void TestEditor::keywordButtons_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("explained");
    QTest::newRow("empty box") << QString() << QList<int>{8} << QStringLiteral("\r\n#if") << g("判断命令和检查命令");
    QTest::newRow("twice") << QString() << QList<int>{8, 8} << QStringLiteral("\r\n#if\r\n#if") << g("判断命令和检查命令");
    QTest::newRow("text ending in a line break")
        << QStringLiteral("x\r\n") << QList<int>{10} << QStringLiteral("x\r\n\r\n#act") << g("执行命令");
    QTest::newRow("capitals and backslashes")
        << QString() << QList<int>{16}
        << g("\r\naddnamelist ..\\questdiary\\会员系统\\帐号名单.txt") << g("把人物名字加入账号名单中 ");
    QTest::newRow("explanation made small")
        << QString() << QList<int>{22} << QStringLiteral("\r\n#call")
        << g("执行某个脚本命令\r\n比如：#call [\\\\天下第一\\男战士.txt] @天下第一战男");
    QTest::newRow("link") << QString() << QList<int>{13} << g("\r\n<关闭/@exit>") << g("关闭对话框窗口");
}

void TestEditor::keywordButtons()
{
    QFETCH(QString, before);
    QFETCH(QList<int>, clicks);
    QFETCH(QString, after);
    QFETCH(QString, explained);
    box->setScriptText(before);
    for (int number : clicks)
        QTest::mouseClick(button(number), Qt::LeftButton);
    QCOMPARE(box->scriptText(), after);
    QCOMPARE(explanation->boxText(), explained);
}

void TestEditor::keywordKeepsTheTextShowsTheStartAndEmptiesUndo()
{
    QString lines;
    for (int i = 0; i < 500; ++i)
        lines += QStringLiteral("line %1 with some width to scroll sideways too\r\n").arg(i);
    box->setScriptText(lines);
    QTextCursor c(box->document());
    c.setPosition(100);
    c.setPosition(120, QTextCursor::KeepAnchor);
    box->setTextCursor(c);
    box->verticalScrollBar()->setValue(box->verticalScrollBar()->maximum());
    QTest::mouseClick(button(24), Qt::LeftButton);
    QCOMPARE(box->scriptText(), lines + QStringLiteral("\r\nbreak"));
    QCOMPARE(box->textCursor().position(), 0);
    QVERIFY(!box->textCursor().hasSelection());
    QCOMPARE(box->verticalScrollBar()->value(), 0);
    QVERIFY(!box->document()->isUndoAvailable());
    QVERIFY(files->hasUnsavedChanges());
}

void TestEditor::placeholdersAreDisabled()
{
    int placeholders = 0;
    for (const KeywordButton &row : kKeywordButtons) {
        QPushButton *b = button(row.number);
        QVERIFY2(b, qPrintable(QString::number(row.number)));
        QCOMPARE(b->isEnabled(), !row.isPlaceholder());
        QCOMPARE(b->size(), QSize(80, 32));
        QCOMPARE(b->mapTo(window->centralWidget(), QPoint(0, 0)), row.place.topLeft());
        if (row.isPlaceholder()) {
            ++placeholders;
            QCOMPARE(b->text(), QStringLiteral("暂无"));
        }
    }
    QCOMPARE(placeholders, 4);
    QTest::mouseClick(button(23), Qt::LeftButton);
    QCOMPARE(box->scriptText(), QString());
    QCOMPARE(button(16)->text(), QStringLiteral("人物名字\n加入文本"));
}

void TestEditor::saveLabelAnswersBothMouseButtons()
{
    box->setScriptText(QStringLiteral("#say"));
    ModalAnswerer answers(QStringList{});
    answers.plan(QStringLiteral("file:") + path("left.txt"));
    QTest::mousePress(window->label(u"标签6"), Qt::LeftButton);
    QVERIFY(answers.finished());
    answers.plan(QStringLiteral("file:") + path("right.txt"));
    QTest::mousePress(window->label(u"标签6"), Qt::RightButton);
    QVERIFY(answers.finished());
    QCOMPARE(readBytes(path("left.txt")), QByteArray("#say"));
    QCOMPARE(readBytes(path("right.txt")), QByteArray("#say"));
}

void TestEditor::clearEmptiesBothBoxesThenGreets()
{
    box->setScriptText(QStringLiteral("x"));
    explanation->setBoxText(QStringLiteral("y"));
    QString scriptWhileShown = QStringLiteral("?"), explanationWhileShown = QStringLiteral("?");
    ModalAnswerer answers(QStringList{});
    answers.plan([&](QWidget *modal) {
        scriptWhileShown = box->scriptText();
        explanationWhileShown = explanation->boxText();
        qobject_cast<QMessageBox *>(modal)->button(QMessageBox::Ok)->click();
    });
    QTest::mousePress(window->label(u"标签5"), Qt::LeftButton);
    QVERIFY(answers.finished());
    QCOMPARE(scriptWhileShown, QString());
    QCOMPARE(explanationWhileShown, QString());
    QCOMPARE(explanation->boxText(), QStringLiteral("欢迎使用本燧川脚本编辑器\r\n") + window->site().domain);
    QVERIFY(!files->hasUnsavedChanges());
}

void TestEditor::unsavedChangesAreAskedAboutFirst_data()
{
    QTest::addColumn<bool>("open"); // 文件/打开 another script; otherwise the window is closed
    QTest::addColumn<bool>("edit");
    QTest::addColumn<QStringList>("answers"); // to the question, then to the save dialog
    QTest::addColumn<bool>("goesOn");         // the window closes, or the other script is opened
    QTest::addColumn<bool>("saved");
    for (const bool open : {false, true}) {
        const QByteArray how = open ? "open, " : "close, ";
        QTest::newRow(how + "nothing changed") << open << false << QStringList{} << true << false;
        QTest::newRow(how + "save") << open << true << QStringList{"Yes", "file:saved.txt"} << true << true;
        QTest::newRow(how + "save cancelled") << open << true << QStringList{"Yes", "close"} << false << false;
        QTest::newRow(how + "do not save") << open << true << QStringList{"No"} << true << false;
        QTest::newRow(how + "cancel") << open << true << QStringList{"Cancel"} << false << false;
    }
}

void TestEditor::unsavedChangesAreAskedAboutFirst()
{
    QFETCH(bool, open);
    QFETCH(bool, edit);
    QFETCH(QStringList, answers);
    QFETCH(bool, goesOn);
    QFETCH(bool, saved);
    writeFile(path("other.txt"), "other");
    if (edit)
        QTest::keyClicks(box, QStringLiteral("give"));
    const QString typed = box->scriptText();
    ModalAnswerer answerer(QStringList{});
    for (const QString &answer : answers)
        answerer.plan(answer.startsWith(QStringLiteral("file:")) ? QStringLiteral("file:") + path(answer.sliced(5)) : answer);
    if (open && goesOn)
        answerer.plan(QStringLiteral("file:") + path("other.txt"));
    bool wentOn;
    if (open) {
        files->openScript();
        wentOn = box->scriptText() == QStringLiteral("other");
    } else {
        wentOn = window->close();
    }
    QVERIFY(answerer.finished());
    QCOMPARE(answerer.unexpected(), 0);
    QCOMPARE(wentOn, goesOn);
    if (!answers.isEmpty())
        QVERIFY(answerer.seen().value(0).contains(QStringLiteral("脚本已经修改，还没有保存。")));
    if (!goesOn)
        QCOMPARE(box->scriptText(), typed);
    QCOMPARE(QFile::exists(path("saved.txt")), saved);
    if (saved)
        QCOMPARE(readBytes(path("saved.txt")), QByteArray("give"));
}

void TestEditor::layoutTitleAndCaptions()
{
    QCOMPARE(window->windowTitle(),
             QStringLiteral("燧川脚本编辑器 V1.5版  官方网站:%1提供下载").arg(window->site().host));
    // The outer size is the layout's; the client area is what the frame and the menu bar leave.
    QCOMPARE(window->frameGeometry().size(), QSize(618, 722));
    QCOMPARE(window->label(u"标签10")->text(), QStringLiteral("合计版脚本\n命令"));
    QCOMPARE(window->label(u"标签4")->text(), QStringLiteral("V1.4"));
    QCOMPARE(window->label(u"标签6")->geometry(), QRect(0, 57, 112, 34));
    // The compiled-in pictures: the banner fills its box, the icon is the 32-pixel one.
    const QPixmap banner = window->findChild<QLabel *>(QStringLiteral("图片框1"))->pixmap();
    QCOMPARE(banner.size(), QSize(496, 112));
    QVERIFY(banner.toImage().pixelColor(10, 10) != banner.toImage().pixelColor(480, 100));
    QCOMPARE(window->windowIcon().availableSizes(), QList<QSize>{QSize(32, 32)});
    QCOMPARE(box->geometry(), QRect(121, 155, 488, 264));
    QCOMPARE(box->lineWrapMode(), QPlainTextEdit::NoWrap);
    QVERIFY(explanation->isReadOnly());
    QCOMPARE(explanation->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QStringList menus;
    for (QAction *menu : window->menuBar()->actions()) {
        QStringList items;
        for (QAction *item : menu->menu()->actions()) {
            QStringList subitems;
            for (QAction *subitem : item->menu() ? item->menu()->actions() : QList<QAction *>{})
                subitems << subitem->text();
            items << item->text() + (item->menu() ? u'(' + subitems.join(u'|') + u')' : QString());
        }
        menus << menu->text() + u':' + items.join(u',');
    }
    QCOMPARE(
        menus,
        (QStringList{QStringLiteral("文件:打开,保存,退出"),
                     QStringLiteral("编辑:查找,替换,查找下一个,查找上一个,转到行,,标签列表,转到标签定义,,检查脚本,检查服务端目录,,"
                                    "命令大全,,服务端目录,,语法着色,编码(GBK|UTF-8|UTF-8（带 BOM）)"),
                     QStringLiteral("关于:关于本软件,作者信息"), QStringLiteral("历史更新:历史版本,在线远程更新")}));
}

// Receives what the program hands to the browser.
class BrowserStandIn : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened << url; }
};

void TestEditor::bannerShowsTheSiteThenOpensIt()
{
    BrowserStandIn browser;
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &browser, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &browser, "open");
    ModalAnswerer answers({QStringLiteral("Ok")});
    QTest::mousePress(window->findChild<QWidget *>(QStringLiteral("图片框1")), Qt::LeftButton);
    QVERIFY(answers.finished());
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QVERIFY(answers.seen().value(0).contains(QStringLiteral("官方网站:") + window->site().host));
    QCOMPARE(browser.opened, QList<QUrl>{QUrl(window->site().baseAddress + u'/')});
}

QTEST_MAIN(TestEditor)
#include "test_editor.moc"
