#pragma once
// Find in a server folder: a plain text in every file of the folder's index, each file read again
// in its own encoding, ASCII letters in either case (as the script box shows every script: A-Z made
// small). One result a line, with the line, or a piece of it around the match where the line is
// long, so that a 5 MB line costs no more than its reading.

#include "script/checker.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <functional>

namespace script {

class CheckProgress;
class ServerFolderIndex;

struct TextMatch {
    int line;          // 1-based
    QString shown;     // the line with A-Z made small, or a piece of it ("…" where it was cut)
    qsizetype matchAt; // where the match starts in `shown`
    qsizetype matchLength;
};

// Lines longer than this are shown as a piece around the match.
inline constexpr qsizetype kShownBeforeMatch = 60;
inline constexpr qsizetype kShownAfterMatch = 200;
// A search stops listing after this many lines: more would not be read.
inline constexpr int kMostMatches = 5000;

// The lines of `text` that hold `needle` (A-Z in either, made small in `text` on the way), the
// first match of each, at most `limit` lines. An empty needle matches nothing.
QList<TextMatch> findInText(QString &text, QStringView needle, qsizetype limit = kMostMatches);

struct FileMatches {
    QString path; // relative to the index's folder
    QList<TextMatch> matches;
};

struct FolderSearch {
    int filesSearched = 0;
    int matches = 0;
    bool tooMany = false;             // stopped at kMostMatches
    QList<UnreadableFile> unreadable; // the files that could not be read again, by their shown path
};

// Searches every file `index` read, in the order of their paths; `found` is called with each
// file's matches as they are found (on the searching thread). `progress` may stop it part way.
FolderSearch searchFolder(const ServerFolderIndex &index, const QString &needle,
                          const std::function<void(FileMatches)> &found, CheckProgress *progress = nullptr,
                          int limit = kMostMatches);

} // namespace script
