#pragma once
// The tree of a server folder as the 服务端目录 window shows it: the script folders first, then the
// other folders, then the lists beside them; each NPC script with the NPCs that run it ("屠夫 · 肉店
// 0102"), a script in an NPC script folder that no list names marked as such, and what could not
// be read with the reason. The filter keeps the files whose name, NPC names or map names hold what
// is typed (ASCII letters in either case), with the folders on the way to them.

#include "script/serverfolderindex.h"

#include <QSortFilterProxyModel>
#include <QStandardItemModel>

namespace serverfoldertree {

// The file's path relative to the server folder, on file rows; empty on folders.
inline constexpr int kPathRole = Qt::UserRole + 1;
// What the filter looks in, A-Z made small.
inline constexpr int kFilterRole = Qt::UserRole + 2;

// "屠夫 · 比奇城 0102（肉店）"; the NPCs of one script one after another.
QString npcText(const QList<script::ScriptNpc> &npcs);

// Fills `model` (emptied first) with two columns, 文件 and NPC · 地图.
void fill(QStandardItemModel &model, const script::FolderSnapshot &folder);

// Whether the two show the same tree: a script saved again with the same name changes nothing in it.
bool sameTree(const script::FolderSnapshot &a, const script::FolderSnapshot &b);

} // namespace serverfoldertree

class ServerFolderFilter : public QSortFilterProxyModel
{
public:
    explicit ServerFolderFilter(QObject *parent);
    void setText(const QString &text);
    bool filtering() const { return !m_text.isEmpty(); }

protected:
    bool filterAcceptsRow(int row, const QModelIndex &parent) const override;

private:
    QString m_text; // A-Z made small
};
