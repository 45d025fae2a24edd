#include "script/serverfolderindex.h"

#include "platform/filenames.h"
#include "platform/folderlisting.h"
#include "script/checkprogress.h"
#include "script/mapnames.h"
#include "script/scriptfile.h"
#include "script/serverfolder.h"
#include "script/textlines.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace script {
namespace {

// Below this many files one thread reads them all; above it, up to this many threads share them.
constexpr size_t kFilesForHelpers = 64;
constexpr unsigned kMostReaders = 4;

QString joined(const QString &folder, const QString &relative)
{
    if (relative.isEmpty())
        return folder;
    if (folder.isEmpty())
        return relative;
    return folder.endsWith(u'/') ? folder + relative : folder + u'/' + relative;
}

bool isTextFileName(QStringView name)
{
    return name.endsWith(u".txt", Qt::CaseInsensitive);
}

QString fromTable(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

// Whether the file at `relative` is one of the lists the index reads for the NPCs' names: they lie
// in the folder itself.
bool isListPath(const QString &relative)
{
    if (relative.contains(u'/'))
        return false;
    if (relative.compare(fromTable(kMapInfoList), Qt::CaseInsensitive) == 0)
        return true;
    return std::any_of(kNpcLists.begin(), kNpcLists.end(), [&relative](const NpcList &list) {
        return relative.compare(fromTable(list.fileName), Qt::CaseInsensitive) == 0;
    });
}

struct Walk {
    QStringList files; // relative
    QList<UnreadEntry> unlisted;
    int linksNotFollowed = 0;
};

// Every ".txt" entry under `folder` (whatever it is: a FIFO is named when it is read); links to
// folders are counted, not followed.
void walk(const QString &folder, const QString &relative, Walk &found, CheckProgress *progress)
{
    if (progress && progress->stopped())
        return;
    const FolderListing listing = listFolder(joined(folder, relative));
    if (listing.failure.failed())
        found.unlisted.append({relative, describeFileFailure(listing.failure)});
    int files = 0;
    for (const FolderEntry &entry : listing.entries) {
        const QString path = relative.isEmpty() ? entry.name : relative + u'/' + entry.name;
        if (entry.kind == EntryKind::Folder) {
            if (entry.link)
                ++found.linksNotFollowed;
            else
                walk(folder, path, found, progress);
        } else if (isTextFileName(entry.name)) {
            found.files.append(path);
            ++files;
        }
    }
    if (progress)
        progress->addFiles(files);
}

// The file read and what it holds; nullptr with `unread` filled when it could not be read (or with
// nothing filled when the reading was stopped). `text` keeps the text for the lists.
std::shared_ptr<IndexedFile> readIndexedFile(const QString &absolute, const QString &relative, CheckProgress *progress,
                                             UnreadEntry &unread, QString *text)
{
    ReadProgress reading;
    if (progress)
        reading = [progress](qint64 read, qint64 size) { return progress->readBytes(read, size); };
    ScriptFileText file = readScriptFile(absolute, reading);
    if (!file.ok) {
        if (!progress || !progress->stopped())
            unread = {relative, file.error, file.notText};
        return nullptr;
    }
    auto indexed = std::make_shared<IndexedFile>();
    indexed->path = relative;
    indexed->encoding = file.encoding;
    indexed->facts = readScriptFacts(file.text);
    indexed->zeroByte = file.zeroByte;
    if (file.zeroByte >= 0)
        indexed->zeroByteLine = lineAfter(file.text);
    if (text)
        *text = std::move(file.text);
    return indexed;
}

// The NPCs of every script the lists name, by the script's case-folded path.
QHash<QString, QList<ScriptNpc>> npcsFromLists(const QHash<QString, QString> &listTexts)
{
    const MapNames maps = readMapNames(listTexts.value(fromTable(kMapInfoList).toCaseFolded()));
    QHash<QString, QList<ScriptNpc>> npcs;
    for (const NpcList &list : kNpcLists) {
        const auto text = listTexts.constFind(fromTable(list.fileName).toCaseFolded());
        if (text == listTexts.cend())
            continue;
        for (const NpcListLine &line : readNpcList(list.kind, *text)) {
            // "Market_Def/比奇城/屠夫-0102.txt": the folders between the script folder and the file.
            const qsizetype first = line.scriptPath.indexOf(u'/'), last = line.scriptPath.lastIndexOf(u'/');
            const QString region = last > first ? line.scriptPath.sliced(first + 1, last - first - 1) : QString();
            npcs[line.scriptPath.toCaseFolded()].append({list.kind, line.line, line.name, region, line.map,
                                                        line.map.isEmpty() ? QString() : mapName(maps, line.map)});
        }
    }
    return npcs;
}

} // namespace

ServerFolderIndex::ServerFolderIndex(const QString &folder)
    : m_folder(folder), m_absoluteFolder(absoluteFilePath(folder))
{}

std::shared_ptr<ServerFolderIndex> ServerFolderIndex::build(const QString &folder, CheckProgress *progress)
{
    std::shared_ptr<ServerFolderIndex> index(new ServerFolderIndex(folder));
    auto snapshot = std::make_shared<FolderSnapshot>();
    Walk found;
    walk(index->m_absoluteFolder, {}, found, progress);
    std::sort(found.files.begin(), found.files.end());
    snapshot->unreadable = found.unlisted;
    snapshot->linksNotFollowed = found.linksNotFollowed;
    // The files are read on a few threads at once: each is read and understood on its own.
    const size_t count = size_t(found.files.size());
    std::vector<std::shared_ptr<IndexedFile>> read(count);
    std::vector<UnreadEntry> unread(count);
    std::vector<QString> listTexts(count);
    std::atomic<size_t> next = 0;
    const auto reader = [&] {
        for (;;) {
            const size_t i = next++;
            if (i >= count || (progress && progress->stopped()))
                return;
            const QString &relative = found.files[qsizetype(i)];
            if (progress)
                progress->startFile(index->shownPath(relative));
            read[i] = readIndexedFile(index->absolutePath(relative), relative, progress, unread[i],
                                      isListPath(relative) ? &listTexts[i] : nullptr);
            if (progress)
                progress->fileDone();
        }
    };
    std::vector<std::thread> helpers;
    if (count >= kFilesForHelpers) {
        const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1U, kMostReaders);
        for (unsigned i = 1; i < threads; ++i)
            helpers.emplace_back(reader);
    }
    reader();
    for (std::thread &helper : helpers)
        helper.join();
    snapshot->files.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        if (read[i]) {
            if (isListPath(read[i]->path))
                index->m_listTexts.insert(read[i]->path.toCaseFolded(), listTexts[i]);
            snapshot->files.push_back(std::move(read[i]));
        } else if (!unread[i].reason.isEmpty()) {
            snapshot->unreadable.append(unread[i]);
        }
    }
    snapshot->complete = !progress || !progress->stopped();
    snapshot->npcs = npcsFromLists(index->m_listTexts);
    std::sort(snapshot->unreadable.begin(), snapshot->unreadable.end(),
              [](const UnreadEntry &a, const UnreadEntry &b) { return a.path < b.path; });
    index->m_snapshot = std::move(snapshot);
    return index;
}

QString ServerFolderIndex::shownPath(const QString &relative) const
{
    return joined(m_folder, relative);
}

QString ServerFolderIndex::absolutePath(const QString &relative) const
{
    return joined(m_absoluteFolder, relative);
}

QString ServerFolderIndex::relativePathOf(const QString &absolutePath) const
{
    const QString path = absoluteFilePath(absolutePath);
    const QString prefix = m_absoluteFolder.endsWith(u'/') ? m_absoluteFolder : m_absoluteFolder + u'/';
    if (!path.startsWith(prefix) || path.size() == prefix.size())
        return {};
    return path.sliced(prefix.size());
}

std::shared_ptr<const FolderSnapshot> ServerFolderIndex::snapshot() const
{
    const std::lock_guard lock(m_mutex);
    return m_snapshot;
}

bool ServerFolderIndex::refresh(const QString &absolutePath)
{
    const QString relative = relativePathOf(absolutePath);
    if (relative.isEmpty() || !isTextFileName(relative))
        return false;
    const bool list = isListPath(relative);
    UnreadEntry unread;
    QString text;
    std::shared_ptr<const IndexedFile> file = readIndexedFile(this->absolutePath(relative), relative, nullptr, unread,
                                                              list ? &text : nullptr);

    const std::lock_guard lock(m_mutex);
    auto changed = std::make_shared<FolderSnapshot>(*m_snapshot);
    auto &files = changed->files;
    const auto at = std::lower_bound(files.begin(), files.end(), relative,
                                     [](const auto &each, const QString &path) { return each->path < path; });
    const bool known = at != files.end() && (*at)->path == relative;
    if (file && known)
        *at = file;
    else if (file)
        files.insert(at, file);
    else if (known)
        files.erase(at);
    changed->unreadable.removeIf([&relative](const UnreadEntry &each) { return each.path == relative; });
    // A file removed meanwhile simply goes.
    if (!file && entryKind(this->absolutePath(relative)) != EntryKind::Missing) {
        const auto place = std::lower_bound(
            changed->unreadable.begin(), changed->unreadable.end(), relative,
            [](const UnreadEntry &each, const QString &path) { return each.path < path; });
        changed->unreadable.insert(place, unread);
    }
    if (list) {
        if (file)
            m_listTexts.insert(relative.toCaseFolded(), text);
        else
            m_listTexts.remove(relative.toCaseFolded());
        changed->npcs = npcsFromLists(m_listTexts);
    }
    m_snapshot = std::move(changed);
    return true;
}

QStringList ServerFolderIndex::filesDefining(QStringView label) const
{
    QStringList found;
    for (const auto &file : snapshot()->files)
        if (file->facts.isScript && file->facts.defines(label))
            found.append(file->path);
    return found;
}

} // namespace script
