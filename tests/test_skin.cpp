// The skin: its hidden file in the program's folder is written once and then left alone, the
// compiled-in sheet stands in when that folder or file fails, and the whole application wears it.
#include "app/skin.h"
#include "core/site.h"
#include "editor/lowercasebox.h"
#include "editor/mainwindow.h"
#include "editor/scriptbox.h"
#include "platform/fonts.h"
#include "platform/windowframe.h"

#include "screenshots.h"
#include "testfiles.h"
#include "tmpfsmount.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <optional>

namespace {

bool holdsColour(const QImage &image, QColor colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).rgb() == colour.rgb())
                return true;
    return false;
}

} // namespace

class TestSkin : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void firstStartWritesHiddenFile();
    void secondStartLeavesFileUntouched_data();
    void secondStartLeavesFileUntouched();
    void failingFolderOrFileFallsBackToCompiledIn_data();
    void failingFolderOrFileFallsBackToCompiledIn();
    void programFolderNotWorkingDirectory();
    void laterWindowsWearSkinAndRedLabelsStayRed();
    void otherSkinNumbersGiveThePlainLook();
    void existingWindowsTakeDefaultFont();
    void explanationHidesItsSelectionWithoutFocus();
    void mainWindowKeepsItsOuterSizeAndIsCentred_data();
    void mainWindowKeepsItsOuterSizeAndIsCentred();
};

void TestSkin::cleanup()
{
    qApp->setStyleSheet(QString());
}

void TestSkin::firstStartWritesHiddenFile()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());

    QCOMPARE(applySkin(kSkinInUse, folder.path()), SkinSource::SkinFile);

    const QFileInfo written(skinFilePath(folder.path()));
    QVERIFY(written.isFile());
    QVERIFY(written.isHidden()); // by its name on Linux, by its attribute on Windows
    QCOMPARE(written.absolutePath(), QFileInfo(folder.path()).absoluteFilePath());
    QCOMPARE(QString::fromUtf8(readFile(written.filePath())), compiledInSkin());
    QVERIFY(written.permissions().testFlag(QFileDevice::ReadOther)); // not left private like a temporary
    QCOMPARE(qApp->styleSheet(), compiledInSkin());
    // Nothing else is left behind in the program's folder.
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{written.fileName()});
}

void TestSkin::secondStartLeavesFileUntouched_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("permissions");
    QTest::newRow("restyled, read-only") << QByteArray("QDialog { background-color: #123456; }\n")
                                         << int(QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    QTest::newRow("restyled, private") << QByteArray("QPushButton { color: #00ff00; }")
                                       << int(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QTest::newRow("emptied by the administrator") << QByteArray()
                                                  << int(QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                         | QFileDevice::ReadGroup | QFileDevice::WriteGroup
                                                         | QFileDevice::ReadOther);
}

void TestSkin::secondStartLeavesFileUntouched()
{
    QFETCH(QByteArray, content);
    QFETCH(int, permissions);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = skinFilePath(folder.path());
    QVERIFY(writeFile(path, content));
    QFile file(path);
    const QDateTime lastYear = QDateTime::currentDateTime().addYears(-1);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(lastYear, QFileDevice::FileModificationTime));
    QVERIFY(file.setFileTime(lastYear, QFileDevice::FileAccessTime));
    file.close();
    QVERIFY(file.setPermissions(QFileDevice::Permissions(permissions)));
    const QFileInfo before(path);

    QCOMPARE(applySkin(kSkinInUse, folder.path()), SkinSource::SkinFile);

    const QFileInfo after(path);
    QCOMPARE(readFile(path), content);
    QCOMPARE(after.lastModified(), before.lastModified());
    QCOMPARE(after.metadataChangeTime(), before.metadataChangeTime());
    QCOMPARE(int(after.permissions()), int(before.permissions()));
    QCOMPARE(qApp->styleSheet(), QString::fromUtf8(content));
}

void TestSkin::failingFolderOrFileFallsBackToCompiledIn_data()
{
    QTest::addColumn<bool>("readOnlyFolder");
    QTest::newRow("program folder cannot be written") << true;
    QTest::newRow("skin file cannot be read") << false;
}

void TestSkin::failingFolderOrFileFallsBackToCompiledIn()
{
    QFETCH(bool, readOnlyFolder);
    QTemporaryDir writable;
    QVERIFY(writable.isValid());
    std::optional<TmpfsMount> readOnly;
    QString folder = writable.path();
    if (readOnlyFolder) {
        // A real read-only file system: as root, permission bits alone would not stop a write.
        readOnly.emplace(1024 * 1024, TmpfsMount::Mode::ReadOnly);
        if (!readOnly->isMounted())
            QSKIP(qPrintable(QStringLiteral("cannot mount a read-only tmpfs here (needs root and mount rights): ")
                             + readOnly->reason()));
        folder = readOnly->path();
    } else {
        // Something of the skin file's name stands there but cannot be read as a file.
        QVERIFY(QDir(folder).mkdir(QFileInfo(skinFilePath(folder)).fileName()));
    }

    QCOMPARE(applySkin(kSkinInUse, folder), SkinSource::CompiledIn);

    QCOMPARE(qApp->styleSheet(), compiledInSkin());
    QCOMPARE(QFileInfo(skinFilePath(folder)).isFile(), false);
}

void TestSkin::programFolderNotWorkingDirectory()
{
    const QString inProgramFolder = skinFilePath();
    QCOMPARE(QFileInfo(inProgramFolder).absolutePath(), QCoreApplication::applicationDirPath());
    QFile::remove(inProgramFolder);
    QTemporaryDir elsewhere;
    QVERIFY(elsewhere.isValid());
    const QString startDirectory = QDir::currentPath();
    QVERIFY(QDir::setCurrent(elsewhere.path()));

    const SkinSource source = applySkin(kSkinInUse);

    QDir::setCurrent(startDirectory);
    const bool written = QFileInfo(inProgramFolder).isFile();
    QFile::remove(inProgramFolder);
    QCOMPARE(source, SkinSource::SkinFile);
    QVERIFY(written);
    QCOMPARE(QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());
}

void TestSkin::laterWindowsWearSkinAndRedLabelsStayRed()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    applySkin(kSkinInUse, folder.path());

    QDialog window;
    auto *label = new QLabel(QStringLiteral("██████"), &window);
    QFont big = label->font();
    big.setPixelSize(32);
    label->setFont(big);
    QPalette red = label->palette();
    red.setColor(QPalette::WindowText, QColor(255, 0, 0));
    label->setPalette(red);
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(label);
    window.resize(300, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const QImage image = window.grab().toImage();
    QCOMPARE(image.pixelColor(2, 2), QColor(0xe6, 0xe1, 0xd6)); // the skin's window background
    QVERIFY(holdsColour(image, QColor(255, 0, 0)));              // the label's own red
}

void TestSkin::otherSkinNumbersGiveThePlainLook()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    qApp->setStyleSheet(compiledInSkin());

    QCOMPARE(applySkin(1, folder.path()), SkinSource::None);

    QCOMPARE(qApp->styleSheet(), QString());
    QVERIFY(QFileInfo(skinFilePath(folder.path())).isFile()); // the file is still made sure of
}

void TestSkin::existingWindowsTakeDefaultFont()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9)); // what the desktop gave us
    QDialog window; // built before the skin, as the main window is
    auto *label = new QLabel(QStringLiteral("通知："), &window);
    window.show();

    applySkin(kSkinInUse, folder.path());

    QCOMPARE(label->font().families(), defaultFont().families());
    QCOMPARE(label->font().pixelSize(), defaultFont().pixelSize());
}

void TestSkin::explanationHidesItsSelectionWithoutFocus()
{
    QTemporaryDir folder;
    QCOMPARE(applySkin(kSkinInUse, folder.path()), SkinSource::SkinFile);
    MainWindow window(defaultSite());
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    LowerCaseBox *explanation = window.explanationBox();
    explanation->setBoxText(QStringLiteral("与NPC对话必加代码"));
    const auto picture = [explanation] { return explanation->grab().toImage(); };

    // Selected with the mouse or the keyboard: while the box has the focus, the selection shows.
    explanation->setFocus();
    const QImage focusedUnselected = picture();
    explanation->selectAll();
    QVERIFY(explanation->textCursor().hasSelection());
    const QImage focusedSelected = picture();
    QVERIFY(focusedSelected != focusedUnselected);
    // The focus goes elsewhere: the text is drawn as if nothing were selected, and the selection stays.
    window.scriptBox()->setFocus();
    QVERIFY(!explanation->hasFocus());
    const QImage selectedWithoutFocus = picture();
    explanation->selectAll();
    QTextCursor none = explanation->textCursor();
    none.clearSelection();
    explanation->setTextCursor(none);
    const QImage unselectedWithoutFocus = picture();
    keepScreenshot(focusedSelected, QStringLiteral("explanation-selected-focused"));
    keepScreenshot(selectedWithoutFocus, QStringLiteral("explanation-selected-unfocused"));
    keepScreenshot(unselectedWithoutFocus, QStringLiteral("explanation-unselected-unfocused"));
    QVERIFY(selectedWithoutFocus == unselectedWithoutFocus);
}

void TestSkin::mainWindowKeepsItsOuterSizeAndIsCentred_data()
{
    QTest::addColumn<bool>("skin");
    QTest::newRow("skin 13") << true;
    QTest::newRow("no skin") << false;
}

void TestSkin::mainWindowKeepsItsOuterSizeAndIsCentred()
{
    // The layout gives 618x722 outside, frame and menu bar included, whatever the menu bar's font
    // and whatever frame the window system draws (the offscreen platform's is 2 pixels all round).
    QFETCH(bool, skin);
    QTemporaryDir folder;
    applySkin(skin ? kSkinInUse : 0, folder.path());
    MainWindow window(defaultSite());
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Where the window system reports no frame (X without a window manager), the nominal one counts;
    // move() places the outer top-left corner either way.
    const QMargins frame = window.frameGeometry() == window.geometry() ? kNominalFrame : QMargins();
    const QRect outer(window.frameGeometry().topLeft(), window.frameGeometry().size().grownBy(frame));
    QCOMPARE(outer.size(), QSize(618, 722));
    QCOMPARE(window.minimumSize(), window.maximumSize());
    const QRect screen = window.screen()->geometry();
    QCOMPARE(outer.topLeft(), QPoint((screen.width() - 618) / 2, (screen.height() - 722) / 2));
    // The client area is what the frame and the menu bar leave: every control of the layout is in it.
    const QWidget *client = window.centralWidget();
    QCOMPARE(client->geometry().bottom(), window.rect().bottom());
    for (const QWidget *control : client->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (control->objectName() != u"超级链接框1") // the ticker runs past the right edge by design
            QVERIFY2(client->rect().contains(control->geometry()), qPrintable(control->objectName()));
    }
}

QTEST_MAIN(TestSkin)
#include "test_skin.moc"
