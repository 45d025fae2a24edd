#include "script/callresolver.h"

#include "platform/filenames.h"

#include <QDir>

namespace script {
namespace {

QString inFolder(const QString &folder, const QString &name)
{
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

QString nameOf(const QString &path)
{
    return path.sliced(path.lastIndexOf(u'/') + 1);
}

// "C:", "d:\": a path that names its drive.
bool namesDrive(QStringView path)
{
    return path.size() >= 2 && path[1] == u':' && path[0].isLetter() && path[0].unicode() < 0x80;
}

} // namespace

const CallResolver::Listing &CallResolver::listingOf(const QString &folder)
{
    auto known = m_listings.find(folder);
    if (known == m_listings.end()) {
        Listing listing;
        FolderListing listed = listFolder(folder);
        listing.failure = listed.failure;
        for (FolderEntry &entry : listed.entries)
            listing.byFoldedName.insert(entry.name.toCaseFolded(), std::move(entry));
        known = m_listings.insert(folder, std::move(listing));
    }
    return *known;
}

QString CallResolver::questDiaryFor(const QString &folder)
{
    QString current = absoluteFilePath(folder);
    QStringList visited;
    QString found;
    for (;;) {
        const auto known = m_questDiaryOf.constFind(current);
        if (known != m_questDiaryOf.cend()) {
            found = *known;
            break;
        }
        visited.append(current);
        const auto entry = listingOf(current).byFoldedName.constFind(QStringLiteral("questdiary"));
        if (entry != listingOf(current).byFoldedName.cend() && entry->kind == EntryKind::Folder) {
            found = inFolder(current, entry->name);
            break;
        }
        // A folder named QuestDiary is its own (the folder asked about may lie inside it).
        if (nameOf(current).compare(u"QuestDiary", Qt::CaseInsensitive) == 0) {
            found = current;
            break;
        }
        const QString parent = parentFolderOf(current);
        if (parent == current)
            break;
        current = parent;
    }
    for (const QString &folderOnTheWay : visited)
        m_questDiaryOf.insert(folderOnTheWay, found);
    return found;
}

CallFile CallResolver::resolve(const QString &questDiary, QStringView callPath)
{
    if (questDiary.isEmpty())
        return {};
    // Scripts call the same few files again and again.
    const QString asked = questDiary + u'|' + callPath.toString();
    const auto known = m_resolved.constFind(asked);
    if (known != m_resolved.cend())
        return *known;
    const CallFile found = find(questDiary, callPath);
    m_resolved.insert(asked, found);
    return found;
}

CallFile CallResolver::find(const QString &questDiary, QStringView callPath)
{
    QString path = callPath.trimmed().toString();
    path.replace(u'\\', u'/');
    if (path.split(u'/', Qt::SkipEmptyParts).isEmpty())
        return {};
    // The server folder is the one that holds QuestDiary; the path is taken as the server would,
    // ".." by ".." on the text, and must stay below it.
    const QString server = parentFolderOf(questDiary);
    const QString wanted = QDir::cleanPath(namesDrive(path) ? path : questDiary + u'/' + path);
    const QString serverAndSlash = inFolder(server, {});
    if (wanted.compare(server, Qt::CaseInsensitive) == 0)
        return {}; // the server folder itself: no file
    if (!wanted.startsWith(serverAndSlash, Qt::CaseInsensitive))
        return {CallFile::Outcome::Outside, {}, {}};
    return findBelow(server, wanted.sliced(serverAndSlash.size()).split(u'/', Qt::SkipEmptyParts));
}

CallFile CallResolver::resolveInServer(const QString &server, QStringView path)
{
    QString cleaned = path.toString();
    cleaned.replace(u'\\', u'/');
    const QStringList parts = cleaned.split(u'/', Qt::SkipEmptyParts);
    if (parts.isEmpty() || parts.contains(QStringLiteral("..")))
        return {};
    return findBelow(absoluteFilePath(server), parts);
}

CallFile CallResolver::findBelow(const QString &server, const QStringList &parts)
{
    QString current = server;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const Listing &listing = listingOf(current);
        const auto entry = listing.byFoldedName.constFind(parts[i].toCaseFolded());
        if (entry == listing.byFoldedName.cend()) {
            if (listing.failure.failed())
                return {CallFile::Outcome::Unreadable, current, describeFileFailure(listing.failure)};
            return {};
        }
        current = inFolder(current, entry->name);
        // The last part is read as a file: a FIFO or a device there is refused with its reason.
        const bool last = i == parts.size() - 1;
        if (last ? entry->kind == EntryKind::Folder || entry->kind == EntryKind::Missing
                 : entry->kind != EntryKind::Folder)
            return {};
    }
    return {CallFile::Outcome::Found, current, {}};
}

} // namespace script
