#include "script/vocabulary.h"

#include "platform/asciitext.h"
#include "script/commandreference.h"
#include "script/linereader.h"
#include "script/textlines.h"

#include <QHash>

#include <algorithm>

namespace script {
namespace {

// A word of the script language: letters, digits and "_" after an optional "#", starting with a
// letter. This keeps out what stands where a word would (a variable, a placeholder in Chinese).
bool isLanguageWord(QStringView word)
{
    qsizetype i = word.startsWith(u'#') ? 1 : 0;
    if (i >= word.size())
        return false;
    const char16_t first = lowerAscii(word[i].unicode());
    if (first < u'a' || first > u'z')
        return false;
    for (; i < word.size(); ++i) {
        const char16_t c = lowerAscii(word[i].unicode());
        if (!((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_'))
            return false;
    }
    return true;
}

bool bySmallWord(const WordSense &a, const WordSense &b) { return a.word < b.word; }

// Orders a word of the vocabulary (small letters) against `word` made small, without making a copy:
// the script box looks up every command word on screen each time it draws.
int compareToSmall(QStringView small, QStringView word)
{
    const qsizetype common = std::min(small.size(), word.size());
    for (qsizetype i = 0; i < common; ++i) {
        const char16_t a = small[i].unicode();
        const char16_t b = lowerAscii(word[i].unicode());
        if (a != b)
            return a < b ? -1 : 1;
    }
    return small.size() == word.size() ? 0 : (small.size() < word.size() ? -1 : 1);
}

const WordSense *find(const std::vector<WordSense> &senses, QStringView word)
{
    word = word.trimmed();
    const auto at = std::lower_bound(senses.begin(), senses.end(), word, [](const WordSense &sense, QStringView w) {
        return compareToSmall(sense.word, w) < 0;
    });
    return (at != senses.end() && compareToSmall(at->word, word) == 0) ? &*at : nullptr;
}

// Senses by word while the vocabulary is built. A word met in a text made for it (the text's first
// word) takes that text's explanation; otherwise the first text that holds the word gives it.
class SenseCollector
{
public:
    void add(WordSense sense, bool madeForIt)
    {
        const QString word = sense.word;
        auto known = m_byWord.find(word);
        if (known == m_byWord.end())
            m_byWord.insert(word, {std::move(sense), madeForIt});
        else if (madeForIt && !known->madeForIt)
            *known = {std::move(sense), true};
    }

    std::vector<WordSense> sorted() const
    {
        std::vector<WordSense> senses;
        senses.reserve(size_t(m_byWord.size()));
        for (const Entry &entry : m_byWord)
            senses.push_back(entry.sense);
        std::sort(senses.begin(), senses.end(), bySmallWord);
        return senses;
    }

private:
    struct Entry {
        WordSense sense;
        bool madeForIt;
    };
    QHash<QString, Entry> m_byWord;
};

} // namespace

Vocabulary::Vocabulary(const QList<InsertedText> &texts, std::span<const CommandEntry *const> reference)
    : m_reference(reference)
{
    SenseCollector words, labels;
    for (const InsertedText &inserted : texts) {
        Section section = Section::Outside;
        bool firstWord = true;
        LineCursor lines(inserted.text);
        while (lines.next()) {
            const QStringView line = lines.line();
            const LineReading reading = readLine(line, section);
            section = reading.sectionAfter;
            for (const Piece &piece : reading.pieces) {
                const QStringView text = pieceText(line, piece);
                if (piece.kind == PieceKind::LabelDefinition) {
                    labels.add({asciiLowered(text), inserted.explanation, inserted.origin, inserted.text}, true);
                    continue;
                }
                const bool isWord = (piece.kind == PieceKind::Command || piece.kind == PieceKind::Header)
                    && isLanguageWord(text);
                if (!isWord)
                    continue;
                words.add({asciiLowered(text), inserted.explanation, inserted.origin, inserted.text}, firstWord);
                firstWord = false;
            }
            if (reading.kind != LineKind::Blank)
                firstWord = false;
        }
    }
    m_words = words.sorted();
    m_labels = labels.sorted();
}

const WordSense *Vocabulary::lookup(QStringView word) const { return find(m_words, word); }

const WordSense *Vocabulary::lookupLabel(QStringView label) const { return find(m_labels, label); }

const CommandEntry *Vocabulary::command(QStringView word) const
{
    return findCommand(m_reference, word.trimmed());
}

QStringList Vocabulary::completions(QStringView prefix) const
{
    const QString key = asciiLowered(prefix);
    QStringList found;
    auto at = std::lower_bound(m_words.begin(), m_words.end(), key,
                               [](const WordSense &sense, const QString &k) { return sense.word < k; });
    for (; at != m_words.end() && at->word.startsWith(key); ++at)
        found.append(at->word);
    const QByteArray utf8Key = key.toUtf8();
    const std::string_view small(utf8Key.constData(), size_t(utf8Key.size()));
    auto entry = std::lower_bound(m_reference.begin(), m_reference.end(), small,
                                  [](const CommandEntry *e, std::string_view k) { return e->word < k; });
    const qsizetype fromTexts = found.size();
    for (; entry != m_reference.end() && (*entry)->word.starts_with(small); ++entry) {
        const QString word = QString::fromLatin1((*entry)->word.data(), qsizetype((*entry)->word.size()));
        if (!std::binary_search(found.begin(), found.begin() + fromTexts, word))
            found.append(word);
    }
    std::sort(found.begin(), found.end());
    return found;
}

} // namespace script
