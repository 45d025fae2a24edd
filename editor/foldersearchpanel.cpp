#include "editor/foldersearchpanel.h"

#include "editor/threadwork.h"
#include "editor/windowbutton.h"
#include "script/serverfolderindex.h"

#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int kPathRole = Qt::UserRole + 1;
constexpr int kLineRole = Qt::UserRole + 2;
constexpr int kMatchAtRole = Qt::UserRole + 3;
constexpr int kMatchLengthRole = Qt::UserRole + 4;
constexpr int kTextColumn = 2;
// How often the window takes what the search found so far.
constexpr auto kLookEvery = std::chrono::milliseconds(100);

// Draws the line's text with the match on a marked background.
class MatchDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        const QString text = item.text;
        item.text.clear();
        const QWidget *widget = option.widget;
        QStyle *style = widget ? widget->style() : nullptr;
        if (style)
            style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
        const qsizetype at = index.data(kMatchAtRole).toLongLong();
        const qsizetype length = index.data(kMatchLengthRole).toLongLong();
        const QRect area = style ? style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget) : option.rect;
        const QFontMetrics metrics(item.font);
        painter->save();
        painter->setClipRect(area);
        int x = area.left() + 2;
        const int baseline = area.top() + (area.height() + metrics.ascent() - metrics.descent()) / 2;
        const auto draw = [&](QStringView piece, bool marked) {
            const int width = metrics.horizontalAdvance(piece.toString());
            if (marked)
                painter->fillRect(QRect(x, area.top() + 1, width, area.height() - 2), QColor(255, 224, 96));
            painter->setPen(option.state & QStyle::State_Selected && !marked
                                ? option.palette.color(QPalette::HighlightedText)
                                : option.palette.color(QPalette::Text));
            painter->drawText(x, baseline, piece.toString());
            x += width;
        };
        const QStringView all(text);
        draw(all.first(std::min(at, all.size())), false);
        if (at < all.size()) {
            draw(all.sliced(at, std::min(length, all.size() - at)), true);
            if (at + length < all.size())
                draw(all.sliced(at + length), false);
        }
        painter->restore();
    }
};

} // namespace

FolderSearchPanel::FolderSearchPanel(QWidget *parent) : QWidget(parent), m_work(new ThreadWork(this))
{
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("查找内容"));
    m_text->setPlaceholderText(QStringLiteral("在目录的所有文件中查找（Ctrl+F），如 标签、物品名、一句话"));
    m_text->setClearButtonEnabled(true);
    m_find = windowButton(QStringLiteral("查找"), QStringLiteral("查找"), this);
    m_cancel = windowButton(QStringLiteral("取消查找"), QStringLiteral("取消"), this);
    m_cancel->setEnabled(false);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("查找进度"));
    m_bar->setTextVisible(false);
    m_bar->setMaximumHeight(8);
    m_bar->hide();
    m_state = new QLabel(this);
    m_state->setObjectName(QStringLiteral("查找情况"));
    m_state->setTextFormat(Qt::PlainText);
    m_results = new QTreeWidget(this);
    m_results->setObjectName(QStringLiteral("查找结果"));
    m_results->setHeaderLabels({QStringLiteral("文件"), QStringLiteral("行"), QStringLiteral("内容")});
    m_results->setRootIsDecorated(false);
    m_results->setUniformRowHeights(true);
    m_results->setItemDelegateForColumn(kTextColumn, new MatchDelegate(m_results));
    m_results->header()->setStretchLastSection(true);
    m_results->setColumnWidth(0, 200);
    m_results->setColumnWidth(1, 50);

    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("查找："), this));
    row->addWidget(m_text, 1);
    row->addWidget(m_find);
    row->addWidget(m_cancel);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addLayout(row);
    column->addWidget(m_bar);
    column->addWidget(m_state);
    column->addWidget(m_results, 1);

    m_look.setInterval(kLookEvery);
    connect(&m_look, &QTimer::timeout, this, [this] {
        takeFound();
        showProgress();
    });
    connect(m_find, &QPushButton::clicked, this, &FolderSearchPanel::search);
    connect(m_text, &QLineEdit::returnPressed, this, &FolderSearchPanel::search);
    connect(m_cancel, &QPushButton::clicked, this, &FolderSearchPanel::cancel);
    connect(m_results, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) {
        emit resultChosen(item->data(0, kPathRole).toString(), item->data(0, kLineRole).toInt());
    });
}

void FolderSearchPanel::setIndex(std::shared_ptr<script::ServerFolderIndex> index)
{
    if (index == m_index)
        return;
    cancel();
    m_index = std::move(index);
    m_results->clear();
    m_state->clear();
}

void FolderSearchPanel::focusText()
{
    m_text->setFocus();
    m_text->selectAll();
}

void FolderSearchPanel::search()
{
    const QString needle = m_text->text();
    if (!m_index || needle.isEmpty())
        return;
    cancel();
    m_results->clear();
    m_found = std::make_shared<Found>();
    m_progress = std::make_shared<script::CheckProgress>();
    m_work->start(
        m_progress,
        [index = m_index, found = m_found, progress = m_progress, needle] {
            const script::FolderSearch search = script::searchFolder(
                *index, needle,
                [&found](script::FileMatches matches) {
                    const std::lock_guard lock(found->mutex);
                    found->files.push_back(std::move(matches));
                },
                progress.get());
            const std::lock_guard lock(found->mutex);
            found->search = search;
        },
        [this, needle] { finish(needle); });
    m_find->setEnabled(false);
    m_cancel->setEnabled(true);
    m_bar->setRange(0, 0);
    m_bar->show();
    m_state->setText(QStringLiteral("正在查找…"));
    m_look.start();
}

void FolderSearchPanel::cancel()
{
    if (!m_found)
        return;
    m_work->giveUp();
    takeFound();
    m_found.reset();
    m_look.stop();
    m_bar->hide();
    m_find->setEnabled(true);
    m_cancel->setEnabled(false);
    m_state->setText(QStringLiteral("查找已取消，上面是取消前找到的 %1 处。").arg(m_results->topLevelItemCount()));
}

void FolderSearchPanel::takeFound()
{
    if (!m_found)
        return;
    std::vector<script::FileMatches> files;
    {
        const std::lock_guard lock(m_found->mutex);
        files.swap(m_found->files);
    }
    QList<QTreeWidgetItem *> items;
    for (const script::FileMatches &file : files) {
        for (const script::TextMatch &match : file.matches) {
            auto *item = new QTreeWidgetItem(
                {QDir::toNativeSeparators(file.path), QString::number(match.line), match.shown});
            item->setData(0, kPathRole, file.path);
            item->setData(0, kLineRole, match.line);
            item->setData(kTextColumn, kMatchAtRole, qlonglong(match.matchAt));
            item->setData(kTextColumn, kMatchLengthRole, qlonglong(match.matchLength));
            item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
            items << item;
        }
    }
    m_results->addTopLevelItems(items);
}

void FolderSearchPanel::showProgress()
{
    if (!m_progress)
        return;
    const script::CheckProgress::State state = m_progress->state();
    if (state.files > 0)
        m_bar->setRange(0, state.files);
    m_bar->setValue(state.filesDone);
    m_state->setText(QStringLiteral("正在查找（%1 / %2 个文件），已找到 %3 处…")
                         .arg(state.filesDone)
                         .arg(state.files)
                         .arg(m_results->topLevelItemCount()));
}

void FolderSearchPanel::finish(const QString &needle)
{
    takeFound();
    script::FolderSearch search;
    {
        const std::lock_guard lock(m_found->mutex);
        search = m_found->search;
    }
    m_found.reset();
    m_look.stop();
    m_bar->hide();
    m_find->setEnabled(true);
    m_cancel->setEnabled(false);
    QString state = search.matches == 0
        ? QStringLiteral("在 %1 个文件中没有找到“%2”。").arg(search.filesSearched).arg(needle)
        : QStringLiteral("在 %1 个文件中找到 %2 处“%3”。双击一处，打开文件并转到那一行。")
              .arg(search.filesSearched)
              .arg(search.matches)
              .arg(needle);
    if (search.tooMany)
        state += QStringLiteral("\n结果太多，只列出了前 %1 处：请查找更长的文字。").arg(search.matches);
    if (!search.unreadable.isEmpty()) {
        state += QStringLiteral("\n有 %1 个文件无法读取，没有查找：").arg(search.unreadable.size());
        state += QStringLiteral("%1（%2）")
                     .arg(QDir::toNativeSeparators(search.unreadable[0].path), search.unreadable[0].reason);
        if (search.unreadable.size() > 1)
            state += QStringLiteral(" 等");
    }
    m_state->setText(state);
    // Tab from the text reaches the first result, ready for Enter.
    if (m_results->topLevelItemCount() > 0 && !m_results->currentItem())
        m_results->setCurrentItem(m_results->topLevelItem(0));
}
