#include "platform/folderlisting.h"

#include "platform/filenames_posix.h"
#include "platform/systemfile.h"

#include <QSet>

#include <cerrno>
#include <cstring>
#include <memory>

#include <dirent.h>
#include <sys/stat.h>

namespace {

EntryKind kindOf(mode_t mode)
{
    if (S_ISREG(mode))
        return EntryKind::File;
    if (S_ISDIR(mode))
        return EntryKind::Folder;
    return EntryKind::Other;
}

// What the entry is, from the folder's own record where it says, else from the entry itself.
EntryKind kindOfEntry(const dirent &entry, const QByteArray &path, bool &link)
{
    link = entry.d_type == DT_LNK;
    switch (entry.d_type) {
    case DT_REG:
        return EntryKind::File;
    case DT_DIR:
        return EntryKind::Folder;
    case DT_LNK:
    case DT_UNKNOWN:
        break;
    default:
        return EntryKind::Other;
    }
    struct stat status {};
    if (entry.d_type == DT_UNKNOWN && ::lstat(path.constData(), &status) == 0)
        link = S_ISLNK(status.st_mode);
    if (::stat(path.constData(), &status) != 0)
        return EntryKind::Missing;
    return kindOf(status.st_mode);
}

} // namespace

FolderListing listFolder(const QString &folder)
{
    FolderListing listing;
    QByteArray path = systemPath(folder.isEmpty() ? QStringLiteral(".") : folder);
    const std::unique_ptr<DIR, int (*)(DIR *)> dir(::opendir(path.constData()), &::closedir);
    if (!dir) {
        listing.failure = systemFileFailure(errno, folder);
        return listing;
    }
    if (!path.endsWith('/'))
        path += '/';
    struct Raw {
        QByteArray name;
        EntryKind kind;
        bool link;
    };
    std::vector<Raw> raw;
    QSet<QByteArray> names;
    for (;;) {
        errno = 0;
        const dirent *entry = ::readdir(dir.get());
        if (!entry) {
            if (errno != 0)
                listing.failure = systemFileFailure(errno);
            break;
        }
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        Raw each{QByteArray(entry->d_name), EntryKind::Missing, false};
        each.kind = kindOfEntry(*entry, path + each.name, each.link);
        names.insert(each.name);
        raw.push_back(std::move(each));
    }
    listing.entries.reserve(qsizetype(raw.size()));
    const auto hasName = [&names](const QByteArray &name) { return names.contains(name); };
    for (const Raw &each : raw)
        listing.entries.append({nameFromSystem(each.name, hasName), each.kind, each.link});
    return listing;
}

EntryKind entryKind(const QString &path, FileFailure *failure)
{
    struct stat status {};
    if (::stat(systemPath(path).constData(), &status) != 0) {
        if (failure)
            *failure = systemFileFailure(errno, path);
        return EntryKind::Missing;
    }
    return kindOf(status.st_mode);
}
