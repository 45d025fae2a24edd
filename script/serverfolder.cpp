#include "script/serverfolder.h"

#include "platform/filenames.h"
#include "platform/folderlisting.h"
#include "script/npclists.h"

namespace script {
namespace {

bool sameName(QStringView a, std::u16string_view b)
{
    return a.compare(QStringView(b.data(), qsizetype(b.size())), Qt::CaseInsensitive) == 0;
}

bool isNpcListName(QStringView name)
{
    return std::any_of(kNpcLists.begin(), kNpcLists.end(),
                       [name](const NpcList &list) { return sameName(name, list.fileName); });
}

bool marksServerFolder(const FolderEntry &entry)
{
    if (entry.kind == EntryKind::Folder)
        return isScriptFolderName(entry.name);
    return entry.kind == EntryKind::File && isNpcListName(entry.name);
}

} // namespace

bool isScriptFolderName(QStringView name)
{
    return std::any_of(kScriptFolders.begin(), kScriptFolders.end(),
                       [name](std::u16string_view folder) { return sameName(name, folder); });
}

QString serverFolderOf(const QString &path)
{
    QString current = absoluteFilePath(path);
    for (;;) {
        if (entryKind(current) == EntryKind::Folder) {
            const FolderListing listing = listFolder(current);
            if (std::any_of(listing.entries.begin(), listing.entries.end(), marksServerFolder))
                return current;
        }
        const QString parent = parentFolderOf(current);
        if (parent == current)
            return {};
        current = parent;
    }
}

} // namespace script
