#include "editor/serverfolderwindow.h"

#include "core/messagebox.h"
#include "editor/editorsettings.h"
#include "editor/folderdialog.h"
#include "editor/foldersearchpanel.h"
#include "editor/serverfolderindexes.h"
#include "editor/serverfoldertree.h"
#include "editor/windowbutton.h"
#include "editor/windowplace.h"
#include "platform/folderlisting.h"
#include "script/serverfolder.h"

#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr QSize kFirstSize{960, 640};
constexpr int kPathRole = Qt::UserRole + 1;
constexpr auto kReadingShownEvery = std::chrono::milliseconds(200);

QString nameOf(const QString &path)
{
    return path.sliced(path.lastIndexOf(u'/') + 1);
}

QString folderOf(const QString &path)
{
    return path.first(std::max<qsizetype>(0, path.lastIndexOf(u'/')));
}

} // namespace

ServerFolderWindow::ServerFolderWindow(QWidget *mainWindow, ServerFolderIndexes &indexes)
    : QDialog(mainWindow), m_indexes(indexes)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::WindowMaximizeButtonHint);
    setObjectName(QStringLiteral("服务端目录"));
    setWindowTitle(QStringLiteral("服务端目录"));
    resize(kFirstSize);

    m_folders = new QComboBox(this);
    m_folders->setObjectName(QStringLiteral("目录"));
    m_folders->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_folders->setMinimumContentsLength(40);
    QPushButton *choose = windowButton(QStringLiteral("选择目录"), QStringLiteral("选择目录…"), this);
    QPushButton *reread = windowButton(QStringLiteral("重新读取"), QStringLiteral("重新读取"), this);
    m_stopReading = windowButton(QStringLiteral("停止读取"), QStringLiteral("取消"), this);
    m_stopReading->hide();
    m_recent = new QListWidget(this);
    m_recent->setObjectName(QStringLiteral("最近的脚本"));
    m_recent->setUniformItemSizes(true);
    m_recent->setMaximumHeight(m_recent->fontMetrics().height() * 6);
    m_filter = new QLineEdit(this);
    m_filter->setObjectName(QStringLiteral("筛选"));
    m_filter->setPlaceholderText(QStringLiteral("输入文件名、NPC 名或地图名筛选，如 屠夫、比奇、0102"));
    m_filter->setClearButtonEnabled(true);
    m_model = new QStandardItemModel(this);
    m_proxy = new ServerFolderFilter(this);
    m_proxy->setSourceModel(m_model);
    m_tree = new QTreeView(this);
    m_tree->setObjectName(QStringLiteral("文件树"));
    m_tree->setModel(m_proxy);
    m_tree->setUniformRowHeights(true);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setColumnWidth(0, 220);
    m_search = new FolderSearchPanel(this);
    m_state = new QLabel(this);
    m_state->setObjectName(QStringLiteral("目录情况"));
    m_state->setTextFormat(Qt::PlainText);
    m_state->setWordWrap(true);

    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(new QLabel(QStringLiteral("服务端目录："), this));
    folderRow->addWidget(m_folders, 1);
    folderRow->addWidget(choose);
    folderRow->addWidget(reread);
    auto *left = new QWidget(this);
    auto *leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(0, 0, 0, 0);
    auto *filterRow = new QHBoxLayout;
    filterRow->addWidget(new QLabel(QStringLiteral("筛选："), left));
    filterRow->addWidget(m_filter, 1);
    leftColumn->addLayout(filterRow);
    leftColumn->addWidget(m_tree, 1);
    auto *split = new QSplitter(this);
    split->addWidget(left);
    split->addWidget(m_search);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);
    auto *stateRow = new QHBoxLayout;
    stateRow->addWidget(m_state, 1);
    stateRow->addWidget(m_stopReading);
    auto *column = new QVBoxLayout(this);
    column->addLayout(folderRow);
    column->addWidget(new QLabel(QStringLiteral("最近打开或保存的脚本："), this));
    column->addWidget(m_recent);
    column->addWidget(split, 1);
    column->addLayout(stateRow);

    connect(new QShortcut(QKeySequence::Find, this), &QShortcut::activated, m_search, &FolderSearchPanel::focusText);
    m_readingShown.setInterval(kReadingShownEvery);
    connect(&m_readingShown, &QTimer::timeout, this, &ServerFolderWindow::showReading);
    connect(m_folders, &QComboBox::activated, this, [this](int row) {
        const QString chosen = m_folders->itemData(row).toString();
        if (!chosen.isEmpty() && chosen != m_folder)
            showFolder(chosen);
    });
    connect(choose, &QPushButton::clicked, this, &ServerFolderWindow::chooseFolder);
    connect(reread, &QPushButton::clicked, this, [this] {
        if (m_folder.isEmpty())
            return;
        m_indexes.forget(m_folder);
        showFolder(m_folder);
    });
    connect(m_stopReading, &QPushButton::clicked, this, [this] {
        m_indexes.giveUp(m_folder);
        m_readingShown.stop();
        m_stopReading->hide();
        m_state->setText(QStringLiteral("读取已取消。点“重新读取”可以再读一次。"));
    });
    connect(m_filter, &QLineEdit::textChanged, this, &ServerFolderWindow::filter);
    connect(m_tree, &QTreeView::activated, this, [this](const QModelIndex &index) {
        const QString path = index.siblingAtColumn(0).data(serverfoldertree::kPathRole).toString();
        if (!path.isEmpty() && m_index)
            emit openRequested(m_index->absolutePath(path), 0);
    });
    connect(m_search, &FolderSearchPanel::resultChosen, this, [this](const QString &path, int line) {
        if (m_index)
            emit openRequested(m_index->absolutePath(path), line);
    });
    connect(m_recent, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) {
        const QString path = item->data(kPathRole).toString();
        if (entryKind(path) != EntryKind::File) {
            showMessage(QStringLiteral("这个脚本已经不存在了：\r\n%1").arg(QDir::toNativeSeparators(path)),
                        QStringLiteral("服务端目录"), QMessageBox::Warning);
            refreshRecentScripts();
            return;
        }
        emit openRequested(path, 0);
    });
    connect(&m_indexes, &ServerFolderIndexes::indexReady, this, [this](const QString &folder) {
        if (folder == m_folder)
            showIndex();
    });
    connect(&m_indexes, &ServerFolderIndexes::indexChanged, this, [this](const QString &folder) {
        if (folder == m_folder)
            showIndex();
    });
}

void ServerFolderWindow::open(const QString &scriptPath)
{
    const QString holding = scriptPath.isEmpty() ? QString() : script::serverFolderOf(scriptPath);
    const QStringList recent = editorsettings::recentFolders();
    if (!holding.isEmpty())
        showFolder(holding);
    else if (m_folder.isEmpty() && !recent.isEmpty())
        showFolder(recent.constFirst());
    else if (m_folder.isEmpty())
        m_state->setText(
            QStringLiteral("打开服务端目录（Envir，其中有 Market_Def、QuestDiary 等文件夹）中的一个脚本，"
                           "或者点“选择目录…”。"));
    refreshRecentScripts();
    refreshFolderList();
    if (!m_placed) {
        m_placed = true;
        const QByteArray place = editorsettings::serverFolderWindowPlace();
        if (place.isEmpty() || !restoreGeometry(place))
            placeBesideMainWindow(this);
    }
    show();
    raise();
    activateWindow();
    m_filter->setFocus();
}

void ServerFolderWindow::showFolder(const QString &folder)
{
    // A folder left while it is read is not read on: a slow drive would go on working for nothing.
    if (!m_folder.isEmpty() && m_folder != folder)
        m_indexes.giveUp(m_folder);
    m_folder = folder;
    editorsettings::rememberFolder(folder);
    refreshFolderList();
    m_index.reset();
    m_shown.reset();
    m_model->clear();
    m_search->setIndex(nullptr);
    if (m_indexes.index(folder)) {
        showIndex();
        return;
    }
    m_indexes.build(folder);
    if (m_indexes.index(folder)) // read meanwhile
        return;
    m_stopReading->show();
    showReading();
    m_readingShown.start();
}

void ServerFolderWindow::showReading()
{
    const auto progress = m_indexes.progress(m_folder);
    if (!progress)
        return;
    const script::CheckProgress::State state = progress->state();
    m_state->setText(QStringLiteral("正在读取 %1 …（%2 / %3 个文件）")
                         .arg(QDir::toNativeSeparators(m_folder))
                         .arg(state.filesDone)
                         .arg(state.files));
}

void ServerFolderWindow::showIndex()
{
    m_readingShown.stop();
    m_stopReading->hide();
    m_index = m_indexes.index(m_folder);
    if (!m_index) {
        m_state->setText(QStringLiteral("读取已取消。点“重新读取”可以再读一次。"));
        return;
    }
    const auto folder = m_index->snapshot();
    // A script saved again leaves the tree as it was, unfolded and scrolled as the user left it.
    if (!m_shown || !serverfoldertree::sameTree(*m_shown, *folder)) {
        // Filled apart from the filter and the view: they would follow every row that goes and comes.
        m_proxy->setSourceModel(nullptr);
        serverfoldertree::fill(*m_model, *folder);
        m_proxy->setSourceModel(m_model);
        m_tree->setColumnWidth(0, 220);
        filter(m_filter->text());
    }
    m_shown = folder;
    m_search->setIndex(m_index);

    int named = 0;
    for (const auto &file : folder->files)
        named += !folder->npcsOf(file->path).isEmpty();
    QString state = QStringLiteral("%1：%2 个文件，其中 %3 个是 NPC 列表提到的脚本。")
                        .arg(QDir::toNativeSeparators(m_folder))
                        .arg(folder->files.size())
                        .arg(named);
    for (const script::UnreadEntry &entry : folder->unreadable) {
        if (entry.path.isEmpty())
            state = QStringLiteral("无法读取 %1：%2").arg(QDir::toNativeSeparators(m_folder), entry.reason);
    }
    if (!folder->unreadable.isEmpty())
        state += QStringLiteral(" %1 个文件或文件夹无法读取（树中红字）。").arg(folder->unreadable.size());
    if (folder->linksNotFollowed > 0)
        state += QStringLiteral(" %1 个指向文件夹的链接没有进入。").arg(folder->linksNotFollowed);
    m_state->setText(state);
}

void ServerFolderWindow::filter(const QString &text)
{
    m_proxy->setText(text);
    if (m_proxy->filtering())
        m_tree->expandAll();
    else
        m_tree->expandToDepth(0);
}

void ServerFolderWindow::chooseFolder()
{
    const QString folder = askForServerFolder(this, QStringLiteral("选择服务端目录"), m_folder);
    if (!folder.isEmpty())
        showFolder(folder);
}

void ServerFolderWindow::refreshFolderList()
{
    m_folders->clear();
    for (const QString &folder : editorsettings::recentFolders())
        m_folders->addItem(QDir::toNativeSeparators(folder), folder);
    m_folders->setCurrentIndex(m_folders->findData(m_folder));
}

void ServerFolderWindow::refreshRecentScripts()
{
    m_recent->clear();
    for (const QString &path : editorsettings::recentScripts()) {
        const bool there = entryKind(path) == EntryKind::File;
        auto *item = new QListWidgetItem(QStringLiteral("%1    %2%3")
                                             .arg(nameOf(path), QDir::toNativeSeparators(folderOf(path)),
                                                  there ? QString() : QStringLiteral("（已不存在）")),
                                         m_recent);
        item->setData(kPathRole, path);
        item->setToolTip(QDir::toNativeSeparators(path));
        if (!there)
            item->setForeground(QColor(128, 128, 128));
    }
}

void ServerFolderWindow::hideEvent(QHideEvent *event)
{
    editorsettings::setServerFolderWindowPlace(saveGeometry());
    QDialog::hideEvent(event);
}
