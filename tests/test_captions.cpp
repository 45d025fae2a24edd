// No caption is cut: with the real skin and the fonts really used, every caption of the main
// window's labels, of the keyword buttons and of the category windows' buttons lies inside the room
// its control draws it in, frame, border and padding taken off. Pictures of the windows are kept
// for a person to look at (SUICHUAN_SCREENSHOTS).
#include "app/skin.h"
#include "catalogue/catalogue.h"
#include "catalogue/categorywindow.h"
#include "core/presslabel.h"
#include "core/site.h"
#include "core/tabletext.h"
#include "editor/keywordtable.h"
#include "editor/mainwindow.h"
#include "editor/mainwindowlayout.h"

#include "modalanswerer.h"
#include "screenshots.h"

#include <QApplication>
#include <QDialog>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The room a control draws its caption in, as the widgets lay it out: the contents rectangle, frame,
// style-sheet border and padding taken off.
QRect roomOf(QWidget *control)
{
    if (auto *label = qobject_cast<QLabel *>(control))
        return label->contentsRect();
    auto *button = qobject_cast<QPushButton *>(control);
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    return button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
}

void setCaption(QWidget *control, const QString &caption)
{
    if (auto *label = qobject_cast<QLabel *>(control))
        label->setText(caption);
    else
        qobject_cast<QPushButton *>(control)->setText(caption);
}

// The pixels that the caption changes in the control's picture: where its strokes are drawn.
QRect strokesOf(QWidget *control, const QString &caption)
{
    setCaption(control, QString());
    const QImage without = control->grab().toImage();
    setCaption(control, caption);
    const QImage with = control->grab().toImage();
    QRect strokes;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            if (with.pixel(x, y) != without.pixel(x, y))
                strokes |= QRect(x, y, 1, 1);
    return strokes;
}

// Where the caption's strokes would go, drawn whole in the control's font and room with nothing to
// cut them: a picture with space to spare all round.
QSize wholeStrokes(QWidget *control, const QString &caption, QRect room, int flags)
{
    QImage picture(room.size() + QSize(200, 200), QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setFont(control->font());
    painter.drawText(QRect(QPoint(100, 100), room.size()), flags | Qt::TextDontClip, caption);
    painter.end();
    QRect strokes;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) != qRgb(255, 255, 255))
                strokes |= QRect(x, y, 1, 1);
    return strokes.size();
}

// The captions among `controls` that are cut: strokes outside the room, or fewer of them than the
// caption drawn whole would have (the control clips at its room's edge), with the sizes.
QStringList cutCaptions(const QList<QWidget *> &controls)
{
    QStringList cut;
    for (QWidget *control : controls) {
        auto *label = qobject_cast<QLabel *>(control);
        const QString caption = label ? label->text() : qobject_cast<QPushButton *>(control)->text();
        if (caption.isEmpty())
            continue;
        const bool wraps = control->metaObject()->className() == QByteArrayLiteral("WrappingButton");
        const int flags = (label ? int(label->alignment()) : int(Qt::AlignCenter)) | (wraps ? Qt::TextWordWrap : 0);
        const QRect room = roomOf(control);
        const QRect strokes = strokesOf(control, caption);
        const QSize whole = wholeStrokes(control, caption, room, flags);
        if (strokes.isEmpty() || !room.contains(strokes) || strokes.width() < whole.width() - 1
            || strokes.height() < whole.height() - 1)
            cut << QStringLiteral("%1 \"%2\" at %3 px: strokes %4x%5 of %6x%7 in a room of %8x%9")
                       .arg(control->objectName(), caption)
                       .arg(control->font().pixelSize())
                       .arg(strokes.width()).arg(strokes.height())
                       .arg(whole.width()).arg(whole.height())
                       .arg(room.width()).arg(room.height());
    }
    return cut;
}

} // namespace

class TestCaptions : public QObject
{
    Q_OBJECT
    QTemporaryDir m_programFolder;
    std::unique_ptr<MainWindow> m_window;

private slots:
    void initTestCase();
    void cleanupTestCase() { m_window.reset(); }
    void mainWindow_data();
    void mainWindow();
    void categoryWindow_data();
    void categoryWindow();
};

void TestCaptions::initTestCase()
{
    QCOMPARE(applySkin(kSkinInUse, m_programFolder.path()), SkinSource::SkinFile);
    m_window = std::make_unique<MainWindow>(defaultSite());
    m_window->setAttribute(Qt::WA_DeleteOnClose, false);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // The clock's longest text.
    m_window->label(u"标签7")->setText(QStringLiteral("2026年12月31日23时59分59秒"));
    keepScreenshot(m_window->grab().toImage(), QStringLiteral("main-window"));
}

void TestCaptions::mainWindow_data()
{
    QTest::addColumn<QStringList>("names");
    QStringList labels;
    for (const LabelLayout &row : kMainWindowLabels)
        labels << fromTable(row.name);
    QStringList buttons;
    for (const KeywordButton &row : kKeywordButtons)
        buttons << QStringLiteral("按钮%1").arg(row.number);
    QTest::newRow("labels") << labels;
    QTest::newRow("keyword buttons") << buttons;
}

void TestCaptions::mainWindow()
{
    QFETCH(QStringList, names);
    QList<QWidget *> controls;
    for (const QString &name : names) {
        QWidget *control = m_window->findChild<QWidget *>(name);
        QVERIFY2(control, qPrintable(name));
        controls << control;
    }
    const QStringList cut = cutCaptions(controls);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
}

void TestCaptions::categoryWindow_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(kCatalogue.size()); ++i)
        QTest::newRow(kCatalogue[i].title.data()) << i;
}

void TestCaptions::categoryWindow()
{
    QFETCH(int, index);
    QStringList cut{QStringLiteral("the window did not open")};
    ModalAnswerer answerer({[&](QWidget *window) {
                                QList<QWidget *> buttons;
                                for (QPushButton *button : window->findChildren<QPushButton *>())
                                    buttons << button;
                                QCOMPARE(buttons.size(), qsizetype(kCatalogue[index].entries.size()));
                                cut = cutCaptions(buttons);
                                keepScreenshot(window->grab().toImage(), QStringLiteral("category-%1").arg(index + 1));
                            },
                            ModalAnswerer::action(QStringLiteral("close"))});
    openCategory(kCatalogue[index], *m_window->scriptTarget());
    QCOMPARE(answerer.actionsLeft(), 0);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
}

QTEST_MAIN(TestCaptions)
#include "test_captions.moc"
