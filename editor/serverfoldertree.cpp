#include "editor/serverfoldertree.h"

#include "platform/asciitext.h"
#include "script/serverfolder.h"

#include <QStandardItem>

#include <map>

namespace serverfoldertree {
namespace {

const QString kNotNamed = QStringLiteral("（没有列表提到它）");
const QColor kQuiet(128, 128, 128);
const QColor kUnreadable(176, 0, 0);

struct Row {
    QString name;
    QString path;
    QString about;  // the second column
    QString filter; // what else the filter looks in
    bool quiet = false;
    bool unreadable = false;
};

struct Node {
    std::map<QString, Node> folders;
    QList<Row> files;
    QString unreadable; // why the folder could not be listed
};

QString nameOf(const QString &path)
{
    return path.sliced(path.lastIndexOf(u'/') + 1);
}

// The folder node of `path`'s folder, made on the way.
Node &folderOf(Node &root, const QString &path)
{
    Node *node = &root;
    const QStringList parts = path.split(u'/');
    for (qsizetype i = 0; i + 1 < parts.size(); ++i)
        node = &node->folders[parts[i]];
    return *node;
}

// Whether the scripts under `path` are run by the NPC lists, so that one they do not name is worth saying.
bool inNpcScriptFolder(const QString &path)
{
    const QString top = path.section(u'/', 0, 0);
    return std::any_of(script::kNpcLists.begin(), script::kNpcLists.end(), [&top](const script::NpcList &list) {
        return top.compare(QStringView(list.scriptFolder.data(), qsizetype(list.scriptFolder.size())),
                           Qt::CaseInsensitive)
            == 0;
    });
}

int scriptFolderRank(const QString &name)
{
    for (size_t i = 0; i < script::kScriptFolders.size(); ++i) {
        const std::u16string_view folder = script::kScriptFolders[i];
        if (name.compare(QStringView(folder.data(), qsizetype(folder.size())), Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return int(script::kScriptFolders.size());
}

QList<QStandardItem *> rowItems(const QString &name, const QString &about, const QString &filter)
{
    auto *nameItem = new QStandardItem(name);
    auto *aboutItem = new QStandardItem(about);
    nameItem->setData(asciiLowered(name + u'\n' + filter), kFilterRole);
    nameItem->setEditable(false);
    aboutItem->setEditable(false);
    return {nameItem, aboutItem};
}

void addNode(QStandardItem *parent, const Node &node, bool top)
{
    std::vector<const std::pair<const QString, Node> *> folders;
    for (const auto &each : node.folders)
        folders.push_back(&each);
    if (top)
        std::stable_sort(folders.begin(), folders.end(), [](const auto *a, const auto *b) {
            return scriptFolderRank(a->first) < scriptFolderRank(b->first);
        });
    for (const auto *folder : folders) {
        QList<QStandardItem *> items = rowItems(folder->first, folder->second.unreadable, {});
        QFont bold = items[0]->font();
        bold.setBold(true);
        items[0]->setFont(bold);
        if (!folder->second.unreadable.isEmpty())
            items[1]->setForeground(kUnreadable);
        // Filled before it joins the model: one insertion for a whole folder, not one a file.
        addNode(items[0], folder->second, false);
        parent->appendRow(items);
    }
    for (const Row &file : node.files) {
        QList<QStandardItem *> items = rowItems(file.name, file.about, file.filter);
        items[0]->setData(file.path, kPathRole);
        if (file.quiet || file.unreadable) {
            items[1]->setForeground(file.unreadable ? kUnreadable : kQuiet);
            if (file.unreadable)
                items[0]->setForeground(kQuiet);
        }
        parent->appendRow(items);
    }
}

} // namespace

QString npcText(const QList<script::ScriptNpc> &npcs)
{
    QStringList each;
    for (const script::ScriptNpc &npc : npcs) {
        QString text = npc.name;
        if (!npc.region.isEmpty() || !npc.map.isEmpty())
            text += QStringLiteral(" · ") + QStringList({npc.region, npc.map}).join(u' ').trimmed();
        if (!npc.mapName.isEmpty())
            text += QStringLiteral("（%1）").arg(npc.mapName);
        each << text;
    }
    return each.join(QStringLiteral("；"));
}

void fill(QStandardItemModel &model, const script::FolderSnapshot &folder)
{
    model.clear();
    model.setHorizontalHeaderLabels({QStringLiteral("文件"), QStringLiteral("NPC · 地图")});
    Node root;
    for (const auto &file : folder.files) {
        Row row{nameOf(file->path), file->path, {}, {}};
        const QList<script::ScriptNpc> npcs = folder.npcsOf(file->path);
        if (!npcs.isEmpty()) {
            row.about = npcText(npcs);
            for (const script::ScriptNpc &npc : npcs)
                row.filter += npc.name + u'\n' + npc.region + u'\n' + npc.mapName + u'\n' + npc.map + u'\n';
        } else if (inNpcScriptFolder(file->path) && file->path.contains(u'/')) {
            row.about = kNotNamed;
            row.quiet = true;
        }
        folderOf(root, file->path).files.append(row);
    }
    for (const script::UnreadEntry &entry : folder.unreadable) {
        if (entry.path.isEmpty())
            continue; // the folder itself: the window says so
        const QString reason = QStringLiteral("无法读取：") + entry.reason;
        if (entry.notText || entry.path.endsWith(u".txt", Qt::CaseInsensitive)) {
            Row row{nameOf(entry.path), entry.path, reason, {}};
            row.unreadable = true;
            folderOf(root, entry.path).files.append(row);
        } else {
            folderOf(root, entry.path).folders[nameOf(entry.path)].unreadable = reason;
        }
    }
    addNode(model.invisibleRootItem(), root, true);
}

bool sameTree(const script::FolderSnapshot &a, const script::FolderSnapshot &b)
{
    const auto samePath = [](const auto &x, const auto &y) { return x->path == y->path; };
    return a.files.size() == b.files.size()
        && std::equal(a.files.begin(), a.files.end(), b.files.begin(), samePath) && a.unreadable == b.unreadable
        && a.npcs == b.npcs && a.linksNotFollowed == b.linksNotFollowed;
}

} // namespace serverfoldertree

ServerFolderFilter::ServerFolderFilter(QObject *parent) : QSortFilterProxyModel(parent)
{
    setRecursiveFilteringEnabled(true);
    setAutoAcceptChildRows(true);
}

void ServerFolderFilter::setText(const QString &text)
{
    // Made anew rather than changed row by row: with tens of thousands of rows, the rows that go
    // one range after another cost more than building what stays.
    beginResetModel();
    m_text = asciiLowered(text.trimmed());
    endResetModel();
}

bool ServerFolderFilter::filterAcceptsRow(int row, const QModelIndex &parent) const
{
    if (m_text.isEmpty())
        return true;
    const QModelIndex index = sourceModel()->index(row, 0, parent);
    return index.data(serverfoldertree::kFilterRole).toString().contains(m_text);
}
