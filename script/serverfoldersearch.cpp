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

// The line ends in [from, to) of `d`, "\r\n" counted once (at its "\n"); d[to] may be read (a
// QString's data ends in a zero). In blocks of a fixed length, which the compiler turns into vector
// instructions: this runs over every character up to the last match.
qsizetype lineEndsIn(const char16_t *d, qsizetype from, qsizetype to)
{
    constexpr qsizetype kBlock = 32;
    const auto endsHere = [d](qsizetype i) {
        return int(d[i] == u'\n') | (int(d[i] == u'\r') & int(d[i + 1] != u'\n'));
    };
    qsizetype count = 0;
    qsizetype i = from;
    for (; i + kBlock <= to; i += kBlock) {
        int block = 0;
        for (qsizetype k = 0; k < kBlock; ++k)
            block += endsHere(i + k);
        count += block;
    }
    for (; i < to; ++i)
        count += endsHere(i);
    return count;
}

// Where `needle` next stands in `text` from `from`: its first character found with Qt's vector
// search for one character, then the rest compared. At most the needle's length a character.
qsizetype indexOfFrom(QStringView text, QStringView needle, qsizetype from)
{
    const QChar first = needle.front();
    for (;;) {
        const qsizetype at = text.indexOf(first, from);
        if (at < 0 || at > text.size() - needle.size())
            return -1;
        if (text.sliced(at, needle.size()) == needle)
            return at;
        from = at + 1;
    }
}

// A-Z made small in place, in one pass that writes every character (no branch to mispredict).
void lowerAsciiInPlace(QString &text)
{
    char16_t *d = reinterpret_cast<char16_t *>(text.data());
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = d[i];
        d[i] = char16_t(c - u'A') < 26 ? char16_t(c + 32) : c;
    }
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
    // Without letters in what is looked for, capitals in the text cannot matter: only the pieces
    // shown are made small.
    const bool letters = std::any_of(lowered.begin(), lowered.end(), [](QChar c) { return c >= u'a' && c <= u'z'; });
    if (letters)
        lowerAsciiInPlace(text);
    const char16_t *data = reinterpret_cast<const char16_t *>(text.constData());
    const qsizetype size = text.size();
    int line = 1;
    qsizetype counted = 0; // line ends before here are counted
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = indexOfFrom(text, lowered, from);
        if (at < 0)
            break;
        line += int(lineEndsIn(data, counted, at));
        qsizetype lineStart = at;
        while (lineStart > counted && !isLineEnd(data[lineStart - 1]))
            --lineStart;
        // A match never spans a line end: the needle would hold it, and the box has none in a line.
        qsizetype end = at;
        while (end < size && !isLineEnd(data[end]))
            ++end;
        TextMatch match = shownMatch(text, lineStart, end, at, lowered.size(), line);
        if (!letters)
            lowerAscii(match.shown);
        matches.append(std::move(match));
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
