#pragma once
// What 编辑 / 检查服务端目录 lists: the faults of a folder check grouped by file (a line naming the
// file, then its faults by line), those of files the server never loads last and marked, then what
// could not be read. Each entry knows the file and line it leads to.

#include "editor/linepickerwindow.h"
#include "script/checker.h"

#include <QList>
#include <QString>

struct FolderFaultPlace {
    QString path; // absolute; empty for an entry that leads nowhere (a file that could not be read)
    int line = 0;
};

struct FolderCheckList {
    QString heading;
    QList<LineEntry> entries;       // entry i has line i + 1
    QList<FolderFaultPlace> places; // by entry
};

// `folder` is the folder checked, `check` what checkFolder found in it.
FolderCheckList folderCheckList(const QString &folder, const script::FolderCheck &check);
