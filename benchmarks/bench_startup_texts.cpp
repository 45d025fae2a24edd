// The second start-up reference: plain Qt widgets showing what the editor's main window shows at
// its places, in its fonts (the captions, labels and group boxes from the layout tables, the menu
// titles, the banner and the icon), and nothing of the editor's own machinery: no skin style sheet,
// no caption fitting, no colouring, completion or line numbers, no server texts. Set beside the bare
// window, it tells how much of the editor's start-up is the drawing of its texts and how much the
// editor adds to that.

#include "core/tabletext.h"
#include "editor/clocktext.h"
#include "editor/keywordtable.h"
#include "editor/mainwindowlayout.h"
#include "editor/rawpicture.h"
#include "platform/fonts.h"

#include <QApplication>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setFont(defaultFont());
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Qt window with the editor's texts"));
    window.setWindowIcon(QIcon(QPixmap::fromImage(rawPicture(QStringLiteral(":/icons/suichuan-32.pam")))));
    for (const char *title : {"文件", "编辑", "关于", "历史更新"})
        window.menuBar()->addMenu(QString::fromUtf8(title));
    auto *client = new QWidget(&window);
    client->setFixedSize(kMainWindowOuterSize - QSize(6, 50));
    window.setCentralWidget(client);

    for (const BoxLayout &box : {kCategoryGroup, kKeywordGroup})
        (new QGroupBox(captionText(box.caption), client))->setGeometry(box.place);
    auto *banner = new QLabel(client);
    banner->setGeometry(kBannerPlace);
    banner->setPixmap(QPixmap::fromImage(rawPicture(QStringLiteral(":/images/banner.ppm"))));
    auto *ticker = new QLabel(QStringLiteral("欢迎使用新版本"), client);
    ticker->setGeometry(kTickerPlace);
    auto *script = new QPlainTextEdit(client);
    script->setGeometry(kScriptBoxPlace);
    script->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto *explanation = new QPlainTextEdit(client);
    explanation->setGeometry(kExplanationBoxPlace);
    explanation->setReadOnly(true);
    explanation->setFont(layoutFont("宋体", 14));
    explanation->setPlainText(QStringLiteral("欢迎使用"));
    for (const LabelLayout &row : kMainWindowLabels) {
        auto *label = new QLabel(row.name == "标签7" ? clockText(QDateTime::currentDateTime()) : captionText(row.text), client);
        label->setGeometry(row.place);
        if (row.fontPixelSize > 0)
            label->setFont(layoutFont("宋体", row.fontPixelSize));
        if (row.acts) {
            label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            label->setAlignment(Qt::AlignCenter);
        }
    }
    for (const KeywordButton &row : kKeywordButtons) {
        auto *button = new QPushButton(captionText(row.caption), client);
        button->setGeometry(row.place);
        button->setFont(layoutFont(row.fontFamily, row.fontPixelSize));
        button->setEnabled(!row.isPlaceholder());
    }
    window.show();
    return app.exec();
}
