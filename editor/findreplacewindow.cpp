#include "editor/findreplacewindow.h"

#include "editor/scriptbox.h"
#include "editor/windowbutton.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

FindReplaceWindow::FindReplaceWindow(QWidget *mainWindow, ScriptBox &box)
    : QDialog(mainWindow), m_search(box)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setObjectName(QStringLiteral("查找和替换"));
    auto *grid = new QGridLayout(this);
    m_find = new QLineEdit(this);
    m_find->setObjectName(QStringLiteral("查找内容"));
    m_replacement = new QLineEdit(this);
    m_replacement->setObjectName(QStringLiteral("替换为"));
    m_replacementLabel = new QLabel(QStringLiteral("替换为："), this);
    m_wholeWords = new QCheckBox(QStringLiteral("全字匹配"), this);
    m_wholeWords->setObjectName(QStringLiteral("全字匹配"));
    m_result = new QLabel(this);
    m_result->setObjectName(QStringLiteral("查找结果"));
    m_result->setStyleSheet(QStringLiteral("color: rgb(156, 47, 37);"));
    grid->addWidget(new QLabel(QStringLiteral("查找内容："), this), 0, 0);
    grid->addWidget(m_find, 0, 1);
    grid->addWidget(m_replacementLabel, 1, 0);
    grid->addWidget(m_replacement, 1, 1);
    grid->addWidget(m_wholeWords, 2, 1);
    grid->addWidget(m_result, 3, 0, 1, 2);

    auto *buttons = new QVBoxLayout;
    QPushButton *next = windowButton(QStringLiteral("查找下一个"), this);
    QPushButton *previous = windowButton(QStringLiteral("查找上一个"), this);
    m_replaceButton = windowButton(QStringLiteral("替换"), this);
    m_replaceAllButton = windowButton(QStringLiteral("全部替换"), this);
    QPushButton *close = windowButton(QStringLiteral("关闭"), this);
    for (QPushButton *each : {next, previous, m_replaceButton, m_replaceAllButton, close})
        buttons->addWidget(each);
    buttons->addStretch();
    grid->addLayout(buttons, 0, 2, 4, 1);
    grid->setColumnMinimumWidth(1, 220);

    next->setDefault(true); // Enter in either field finds the next match
    connect(next, &QPushButton::clicked, this, [this] { findAgain(false); });
    connect(previous, &QPushButton::clicked, this, [this] { findAgain(true); });
    connect(m_replaceButton, &QPushButton::clicked, this, &FindReplaceWindow::replaceOne);
    connect(m_replaceAllButton, &QPushButton::clicked, this, &FindReplaceWindow::replaceAll);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
}

void FindReplaceWindow::open(bool replacing, const QString &text)
{
    setWindowTitle(replacing ? QStringLiteral("替换") : QStringLiteral("查找"));
    for (QWidget *row : std::initializer_list<QWidget *>{m_replacementLabel, m_replacement, m_replaceButton, m_replaceAllButton})
        row->setVisible(replacing);
    if (!text.isEmpty())
        m_find->setText(text);
    m_result->clear();
    adjustSize();
    setFixedSize(sizeHint());
    if (!m_placed)
        placeBesideMainWindow();
    show();
    raise();
    activateWindow();
    m_find->setFocus();
    m_find->selectAll();
}

// Where it hides no line of the script: right of the main window, else left of it, else over the
// keyword buttons at the bottom of it. The user may move it from there.
void FindReplaceWindow::placeBesideMainWindow()
{
    m_placed = true;
    const QRect main = parentWidget()->window()->frameGeometry();
    const QScreen *screen = parentWidget()->window()->screen();
    const QRect room = screen ? screen->availableGeometry() : main;
    const QSize outer = frameGeometry().size().expandedTo(size() + QSize(6, 30)); // the frame is known once shown
    constexpr int kGap = 8;
    const int top = std::clamp(main.top() + main.height() / 4, room.top(), std::max(room.top(), room.bottom() - outer.height()));
    if (main.right() + kGap + outer.width() <= room.right())
        move(main.right() + kGap, top);
    else if (main.left() - kGap - outer.width() >= room.left())
        move(main.left() - kGap - outer.width(), top);
    else
        move(main.left() + (main.width() - outer.width()) / 2, main.bottom() - outer.height() - kGap);
}

SearchRequest FindReplaceWindow::request() const
{
    return {m_find->text(), m_wholeWords->isChecked()};
}

void FindReplaceWindow::findAgain(bool backward)
{
    if (m_find->text().isEmpty()) {
        open(m_replacement->isVisible(), {});
        return;
    }
    report(m_search.find(request(), backward));
}

void FindReplaceWindow::report(ScriptSearch::Found found)
{
    switch (found) {
    case ScriptSearch::Found::Match:
        m_result->clear();
        break;
    case ScriptSearch::Found::MatchAfterWrapping:
        m_result->setText(QStringLiteral("已经找到脚本的一头，从另一头接着找到了。"));
        break;
    case ScriptSearch::Found::Nothing:
        m_result->setText(QStringLiteral("找不到“%1”。").arg(m_find->text()));
        break;
    }
}

void FindReplaceWindow::replaceOne()
{
    if (!m_find->text().isEmpty())
        report(m_search.replace(request(), m_replacement->text()));
}

void FindReplaceWindow::replaceAll()
{
    if (m_find->text().isEmpty())
        return;
    const int count = m_search.replaceAll(request(), m_replacement->text());
    if (count == ScriptSearch::kCancelled)
        m_result->setText(QStringLiteral("已取消，脚本没有改动。"));
    else
        m_result->setText(count ? QStringLiteral("已替换 %1 处。可以用 Ctrl+Z 撤销。").arg(count)
                                : QStringLiteral("找不到“%1”。").arg(m_find->text()));
}
