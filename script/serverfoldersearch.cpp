#include "script/serverfoldersearch.h"

#include "platform/asciitext.h"
#include "script/checkprogress.h"
#include "script/scriptfile.h"
#include "script/serverfolderindex.h"

namespace script {
namespace {

bool isLineEnd(char16_t c)
{
    return c == u'\n' || c == u'\r';
}

// The piece of the line [start, end) shown for a match at `at`.
TextMatch shownMatch(QStringView text, qsizetype start, qsizetype end, qsizetype at, qsizetype length, int line)
{
    const qsizetype from = std::max(start, at - kShownBeforeMatch);
    const qsizetype to = std::min(end, at + length + kShownAfterMatch);
    QString shown;
    if (from > start)
        shown += u'…';
    const qsizetype matchAt = shown.size() + (at - from);
    shown += text.sliced(from, to - from);
    if (to < end)
        shown += u'…';
    return {line, shown, matchAt, length};
}

} // namespace

QList<TextMatch> findInText(QString &text, QStringView needle, qsizetype limit)
{
    QList<TextMatch> matches;
    const QString lowered = asciiLowered(needle);
    if (lowered.isEmpty() || limit <= 0)
        return matches;
    lowerAscii(text);
    const char16_t *data = reinterpret_cast<const char16_t *>(text.constData());
    const qsizetype size = text.size();
    int line = 1;
    qsizetype lineStart = 0;
    qsizetype counted = 0; // line ends before here are counted
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = QStringView(text).indexOf(lowered, from);
        if (at < 0)
            break;
        for (qsizetype i = counted; i < at; ++i) {
            // "\r\n" is one line end, counted at its "\n".
            if (data[i] == u'\n' || (data[i] == u'\r' && (i + 1 == size || data[i + 1] != u'\n'))) {
                ++line;
                lineStart = i + 1;
            }
        }
        // A match never spans a line end: the needle would hold it, and the box has none in a line.
        qsizetype end = at;
        while (end < size && !isLineEnd(data[end]))
            ++end;
        matches.append(shownMatch(text, lineStart, end, at, lowered.size(), line));
        if (matches.size() >= limit)
            break;
        counted = from = end;
    }
    return matches;
}

FolderSearch searchFolder(const ServerFolderIndex &index, const QString &needle,
                          const std::function<void(FileMatches)> &found, CheckProgress *progress, int limit)
{
    FolderSearch search;
    const std::shared_ptr<const FolderSnapshot> folder = index.snapshot();
    if (progress)
        progress->addFiles(int(folder->files.size()));
    ReadProgress reading;
    if (progress)
        reading = [progress](qint64 read, qint64 size) { return progress->readBytes(read, size); };
    for (const auto &file : folder->files) {
        if (progress && progress->stopped())
            break;
        if (progress)
            progress->startFile(index.shownPath(file->path));
        ScriptFileText read = readScriptFile(index.absolutePath(file->path), reading);
        if (read.ok) {
            ++search.filesSearched;
            QList<TextMatch> matches = findInText(read.text, needle, limit - search.matches);
            if (!matches.isEmpty()) {
                search.matches += int(matches.size());
                found({file->path, std::move(matches)});
            }
        } else if (!progress || !progress->stopped()) {
            search.unreadable.append({index.shownPath(file->path), read.error});
        }
        if (progress)
            progress->fileDone();
        if (search.matches >= limit) {
            search.tooMany = true;
            break;
        }
    }
    return search;
}

} // namespace script
