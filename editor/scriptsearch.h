#pragma once
// Finding and replacing text in the script box. The box holds no capital letters A-Z, so what is
// looked for is made small the same way and "GOTO" finds "goto"; a replacement enters the box made
// small, like every other text. A search never crosses a line end, so a replacement never moves one;
// each replacement, and "replace all" as a whole, is one step of undo.

#include <QString>

class ScriptBox;

struct SearchRequest {
    QString text;             // what to look for: one line of text
    bool wholeWords = false;  // only where no letter, digit or "_" stands right before or after
};

class ScriptSearch
{
public:
    explicit ScriptSearch(ScriptBox &box) : m_box(box) {}

    enum class Found { Match, MatchAfterWrapping, Nothing };
    // Selects the next match after the caret (or the one before it), going round the end of the
    // script once; the view follows.
    Found find(const SearchRequest &request, bool backward = false);
    // Replaces the selection when it is a match, then finds the next one.
    Found replace(const SearchRequest &request, const QString &replacement);
    // Replaces every match; returns how many, or kCancelled when the user cancelled a replacement of
    // so many that it was built anew (see ScriptBox::rewrite).
    int replaceAll(const SearchRequest &request, const QString &replacement);
    static constexpr int kCancelled = -1;
    // More matches than this, and more than one for every two lines, are replaced by building the
    // text anew: the box's own editing takes about as long for a match, to make and to undo, as
    // building takes for two lines, and it cannot show how far it has come.
    static constexpr int kMatchesReplacedInPlace = 30000;

private:
    QString needle(const SearchRequest &request) const;
    int rewriteAll(bool wholeWords, const QString &wanted, const QString &with, int count);
    bool selectionMatches(const SearchRequest &request) const;

    ScriptBox &m_box;
};
