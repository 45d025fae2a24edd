#pragma once
// The words the program knows: every command word and section header that its insertable texts
// hold, each with the explanation and the window of the text that brought it, plus the labels
// those texts define (the trigger labels) and the server's own labels. Built from the texts
// handed in, so that the words are never a second, hand-written copy of them; joined with the
// command reference, whose entries describe the words real scripts write.

#include "script/commandentry.h"
#include "script/serverlabels.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <span>
#include <vector>

namespace script {

// One text that a button inserts.
struct InsertedText {
    QString text;        // exactly as inserted
    QString explanation; // what the explanation box then says; may be empty
    QString origin;      // the window it comes from, e.g. "执行脚本命令代码" or "常用脚本功能"
};

struct WordSense {
    QString word;        // small letters: "take", "#if"
    QString explanation;
    QString origin;
    QString insertedText;
};

class Vocabulary
{
public:
    Vocabulary() = default;
    // `reference`: the command reference's entries, sorted by word (script/commandreference.h).
    explicit Vocabulary(const QList<InsertedText> &texts, std::span<const CommandEntry *const> reference = {});

    // The command word or section header `word` that an inserted text holds (capitals A-Z
    // ignored), or nullptr.
    const WordSense *lookup(QStringView word) const;
    // The reference's entry of `word` (capitals ignored), or nullptr.
    const CommandEntry *command(QStringView word) const;
    // A word of either: one that is coloured, completed and explained.
    bool knows(QStringView word) const { return lookup(word) || command(word); }

    // The known words that start with `prefix` (capitals ignored), in sorted order.
    QStringList completions(QStringView prefix) const;

    std::span<const CommandEntry *const> reference() const { return m_reference; }

    // A label that an inserted text defines, such as "[@PlayLevelUp]" (capitals ignored).
    const WordSense *lookupLabel(QStringView label) const;

    // The server's own label `label`: one it answers or one it calls on an event.
    static const ServerLabel *serverLabel(QStringView label) { return findServerLabel(label); }

    int wordCount() const { return int(m_words.size()); }

private:
    std::vector<WordSense> m_words;  // sorted by word
    std::vector<WordSense> m_labels; // sorted by word (the label's small-letter form)
    std::span<const CommandEntry *const> m_reference;
};

} // namespace script
