#include "editor/commandreferencewindow.h"

#include "editor/editorsettings.h"
#include "editor/scriptbox.h"
#include "editor/scriptexplanations.h"
#include "editor/windowbutton.h"
#include "editor/windowplace.h"
#include "platform/tabletext.h"
#include "script/commandreference.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace {

constexpr QSize kFirstSize{780, 540};
constexpr int kWordRole = Qt::UserRole;

// The list's groups: the conditions, the actions (a word that is both stands in each), then the
// section headers and directives.
struct Group {
    const char16_t *title;
    bool (*holds)(script::CommandKind);
};
constexpr std::array<Group, 3> kGroups{{
    {u"条件（写在 #if 下）",
     [](script::CommandKind kind) {
         return kind == script::CommandKind::Condition || kind == script::CommandKind::Both;
     }},
    {u"动作（写在 #act 下）",
     [](script::CommandKind kind) { return kind == script::CommandKind::Action || kind == script::CommandKind::Both; }},
    {u"段落与指令", [](script::CommandKind kind) { return kind == script::CommandKind::Header; }},
}};

} // namespace

CommandReferenceWindow::CommandReferenceWindow(QWidget *mainWindow, ScriptBox &box) : QDialog(mainWindow), m_box(box)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::WindowMaximizeButtonHint);
    setObjectName(QStringLiteral("命令大全"));
    setWindowTitle(QStringLiteral("命令大全"));
    resize(kFirstSize);

    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("搜索命令"));
    m_search->setPlaceholderText(QStringLiteral("输入命令或中文查找，如 mapmove、传送、物品"));
    m_search->setClearButtonEnabled(true);
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("命令列表"));
    m_list->setHeaderLabels({QStringLiteral("命令"), QStringLiteral("作用")});
    m_list->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_list->setUniformRowHeights(true);
    m_entry = new QTextBrowser(this);
    m_entry->setObjectName(QStringLiteral("命令说明"));
    m_entry->setOpenLinks(false);
    m_forms = new QComboBox(this);
    m_forms->setObjectName(QStringLiteral("命令格式"));
    m_insert = windowButton(QStringLiteral("插入到光标处"), this);
    QPushButton *close = windowButton(QStringLiteral("关闭"), this);

    auto *left = new QWidget(this);
    auto *leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(0, 0, 0, 0);
    leftColumn->addWidget(m_search);
    leftColumn->addWidget(m_list);
    auto *right = new QWidget(this);
    auto *rightColumn = new QVBoxLayout(right);
    rightColumn->setContentsMargins(0, 0, 0, 0);
    rightColumn->addWidget(m_entry);
    auto *formRow = new QHBoxLayout;
    formRow->addWidget(new QLabel(QStringLiteral("格式："), right));
    formRow->addWidget(m_forms, 1);
    rightColumn->addLayout(formRow);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_insert);
    buttons->addWidget(close);
    rightColumn->addLayout(buttons);
    auto *split = new QSplitter(this);
    split->addWidget(left);
    split->addWidget(right);
    split->setStretchFactor(0, 5);
    split->setStretchFactor(1, 4);
    (new QVBoxLayout(this))->addWidget(split);

    fillList();
    connect(m_search, &QLineEdit::textChanged, this, &CommandReferenceWindow::filter);
    connect(m_list, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) { showEntry(item); });
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        if (!item->data(0, kWordRole).toString().isEmpty())
            insertChosenForm();
    });
    connect(m_insert, &QPushButton::clicked, this, &CommandReferenceWindow::insertChosenForm);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    showEntry(nullptr);
}

void CommandReferenceWindow::fillList()
{
    for (const Group &group : kGroups) {
        auto *groupItem = new QTreeWidgetItem(m_list, {QString::fromUtf16(group.title)});
        QFont bold = groupItem->font(0);
        bold.setBold(true);
        groupItem->setFont(0, bold);
        groupItem->setFirstColumnSpanned(true);
        for (size_t theme = 0; theme < script::kThemeNames.size(); ++theme) {
            QTreeWidgetItem *themeItem = nullptr;
            for (const script::CommandEntry *entry : script::commandReference()) {
                if (size_t(entry->theme) != theme || !group.holds(entry->kind))
                    continue;
                if (!themeItem) {
                    themeItem = new QTreeWidgetItem(groupItem, {fromTable(script::kThemeNames[theme])});
                    themeItem->setFirstColumnSpanned(true);
                }
                auto *wordItem = new QTreeWidgetItem(themeItem,
                                                     {fromTable(entry->word), fromTable(entry->explanation)});
                wordItem->setData(0, kWordRole, fromTable(entry->word));
                wordItem->setToolTip(1, fromTable(entry->explanation));
            }
        }
    }
    m_list->expandToDepth(0);
}

// Keeps the words whose spelling or explanation holds `query`, and the groups that hold them.
void CommandReferenceWindow::filter(const QString &query)
{
    const bool all = query.trimmed().isEmpty();
    QTreeWidgetItem *firstShown = nullptr;
    QTreeWidgetItem *spelt = nullptr; // the word spelt out in full, else the first that starts so
    for (int g = 0; g < m_list->topLevelItemCount(); ++g) {
        QTreeWidgetItem *groupItem = m_list->topLevelItem(g);
        int groupShown = 0;
        for (int t = 0; t < groupItem->childCount(); ++t) {
            QTreeWidgetItem *themeItem = groupItem->child(t);
            int themeShown = 0;
            for (int w = 0; w < themeItem->childCount(); ++w) {
                QTreeWidgetItem *wordItem = themeItem->child(w);
                const script::CommandEntry *entry = script::findCommand(wordItem->data(0, kWordRole).toString());
                const bool shown = all || (entry && script::commandMatches(*entry, query));
                wordItem->setHidden(!shown);
                if (shown && !firstShown)
                    firstShown = wordItem;
                if (shown && !all && wordItem->text(0).startsWith(query.trimmed(), Qt::CaseInsensitive)) {
                    const bool whole = wordItem->text(0).size() == query.trimmed().size();
                    if (!spelt || (whole && spelt->text(0).size() != query.trimmed().size()))
                        spelt = wordItem;
                }
                themeShown += shown;
            }
            themeItem->setHidden(themeShown == 0);
            themeItem->setExpanded(!all && themeShown > 0);
            groupShown += themeShown;
        }
        groupItem->setHidden(groupShown == 0);
    }
    if (spelt) {
        m_list->setCurrentItem(spelt);
    } else if (!all && firstShown && (!m_list->currentItem() || m_list->currentItem()->isHidden())) {
        m_list->setCurrentItem(firstShown);
    } else if (!firstShown) {
        // The entry of a word the list no longer shows would stand there as if it had been found.
        m_list->setCurrentItem(nullptr);
        m_entry->setHtml(QStringLiteral("<p>没有找到与“%1”有关的命令。</p>"
                                        "<p>换一个写法试试：命令的开头几个字母（如 map），或作用里的中文（如“传送”）。</p>")
                             .arg(query.trimmed().toHtmlEscaped()));
    }
}

void CommandReferenceWindow::showEntry(QTreeWidgetItem *item)
{
    const QString word = item ? item->data(0, kWordRole).toString() : QString();
    const script::CommandEntry *entry = word.isEmpty() ? nullptr : script::findCommand(word);
    m_forms->clear();
    if (!entry || !m_box.vocabulary()) {
        m_entry->setHtml(
            QStringLiteral("<p>在左边选一个命令，这里显示它的格式、作用和例子。</p>"
                           "<p>在上面的搜索框里输入命令的拼写或中文（如“传送”“物品”）可以查找。</p>"));
        m_insert->setEnabled(false);
        return;
    }
    m_entry->setHtml(QStringLiteral("<p style=\"margin:0\">%1 · %2</p>")
                         .arg(fromTable(script::kindName(entry->kind)), fromTable(script::themeName(entry->theme)))
                     + wordExplanation(*m_box.vocabulary(), word));
    m_forms->addItems(fromTable(entry->forms).split(u'\n'));
    m_insert->setEnabled(true);
}

bool CommandReferenceWindow::choose(const QString &word)
{
    const QList<QTreeWidgetItem *> found = m_list->findItems(word.trimmed(), Qt::MatchFixedString | Qt::MatchRecursive);
    for (QTreeWidgetItem *item : found) {
        if (item->data(0, kWordRole).toString().isEmpty())
            continue;
        m_list->setCurrentItem(item);
        m_list->scrollToItem(item, QAbstractItemView::PositionAtCenter);
        return true;
    }
    return false;
}

void CommandReferenceWindow::open(const QString &word)
{
    if (!word.isEmpty()) {
        const script::CommandEntry *entry = script::findCommand(word);
        m_search->setText(entry ? QString() : word);
        if (entry)
            choose(fromTable(entry->word));
    }
    if (!m_placed) {
        m_placed = true;
        const QByteArray place = editorsettings::referenceWindowPlace();
        if (place.isEmpty() || !restoreGeometry(place))
            placeBesideMainWindow(this);
    }
    show();
    raise();
    activateWindow();
    m_search->setFocus();
}

// The form as the user chose it, at the caret, as if typed there: capitals become small letters.
void CommandReferenceWindow::insertChosenForm()
{
    const QString form = m_forms->currentText();
    if (form.isEmpty())
        return;
    m_box.insertAtCaret(form);
    m_box.window()->activateWindow();
    m_box.setFocus();
}

void CommandReferenceWindow::hideEvent(QHideEvent *event)
{
    editorsettings::setReferenceWindowPlace(saveGeometry());
    QDialog::hideEvent(event);
}
