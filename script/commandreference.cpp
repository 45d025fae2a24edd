#include "script/commandreference.h"

#include "platform/asciitext.h"
#include "platform/tabletext.h"
#include "script/referenceitems.h"
#include "script/referencelanguage.h"
#include "script/referenceplayer.h"
#include "script/referencesocial.h"
#include "script/referenceworld.h"

#include <algorithm>

namespace script {
namespace {

constexpr size_t kCount = reference_language::kEntries.size() + reference_items::kEntries.size()
    + reference_player::kEntries.size() + reference_world::kEntries.size() + reference_social::kEntries.size();

constexpr std::array<const CommandEntry *, kCount> sortedEntries()
{
    std::array<const CommandEntry *, kCount> all{};
    size_t n = 0;
    for (const CommandEntry &entry : reference_language::kEntries)
        all[n++] = &entry;
    for (const CommandEntry &entry : reference_items::kEntries)
        all[n++] = &entry;
    for (const CommandEntry &entry : reference_player::kEntries)
        all[n++] = &entry;
    for (const CommandEntry &entry : reference_world::kEntries)
        all[n++] = &entry;
    for (const CommandEntry &entry : reference_social::kEntries)
        all[n++] = &entry;
    std::ranges::sort(all, {}, &CommandEntry::word);
    return all;
}

constexpr std::array<const CommandEntry *, kCount> kSorted = sortedEntries();

// What a transcription fault would break: a word in capitals or with a blank, a form or an
// example that names another word, an example under the wrong section for the entry's kind.
constexpr bool isSmallWord(std::string_view word)
{
    if (word.empty())
        return false;
    for (size_t i = 0; i < word.size(); ++i) {
        const char c = word[i];
        const bool fits = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || (c == '#' && i == 0);
        if (!fits)
            return false;
    }
    return true;
}

// `line` starts with `word`, followed by a blank or nothing.
constexpr bool startsWithWord(std::string_view line, std::string_view word)
{
    return line.starts_with(word) && (line.size() == word.size() || line[word.size()] == ' ');
}

constexpr bool formsName(const CommandEntry &entry)
{
    std::string_view rest = entry.forms;
    while (!rest.empty()) {
        const size_t end = std::min(rest.find('\n'), rest.size());
        if (!startsWithWord(rest.substr(0, end), entry.word))
            return false;
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    return !entry.forms.empty();
}

constexpr bool exampleFits(const CommandEntry &entry)
{
    const std::string_view example = entry.example;
    if (entry.kind == CommandKind::Header)
        return startsWithWord(example.substr(0, example.find('\n')), entry.word);
    const bool underIf = example.starts_with("#if\n");
    const bool underAct = example.starts_with("#act\n");
    const bool sectionFits = entry.kind == CommandKind::Condition ? underIf
        : entry.kind == CommandKind::Action                       ? underAct
                                                                  : (underIf || underAct);
    if (!sectionFits)
        return false;
    const std::string_view line = example.substr(example.find('\n') + 1);
    return line.find('\n') == std::string_view::npos && startsWithWord(line, entry.word);
}

constexpr bool entryIsSound(const CommandEntry *entry)
{
    return isSmallWord(entry->word) && formsName(*entry) && exampleFits(*entry) && !entry->explanation.empty();
}

static_assert(std::ranges::adjacent_find(kSorted, {}, &CommandEntry::word) == kSorted.end(), "a word has two entries");
static_assert(std::ranges::all_of(kSorted, entryIsSound), "an entry's word, forms or example do not fit together");
static_assert(kCount >= 300);

// Orders an entry's word (small letters, ASCII) against `word` made small.
int compareToSmall(std::string_view small, QStringView word)
{
    const qsizetype common = std::min(qsizetype(small.size()), word.size());
    for (qsizetype i = 0; i < common; ++i) {
        const char16_t a = char16_t(static_cast<unsigned char>(small[size_t(i)]));
        const char16_t b = lowerAscii(word[i].unicode());
        if (a != b)
            return a < b ? -1 : 1;
    }
    return qsizetype(small.size()) == word.size() ? 0 : (qsizetype(small.size()) < word.size() ? -1 : 1);
}

bool contains(std::string_view utf8, QStringView query)
{
    return !utf8.empty() && fromTable(utf8).contains(query, Qt::CaseInsensitive);
}

} // namespace

std::span<const CommandEntry *const> commandReference()
{
    return kSorted;
}

const CommandEntry *findCommand(QStringView word)
{
    return findCommand(kSorted, word);
}

const CommandEntry *findCommand(std::span<const CommandEntry *const> sorted, QStringView word)
{
    const auto at = std::lower_bound(sorted.begin(), sorted.end(), word, [](const CommandEntry *entry, QStringView w) {
        return compareToSmall(entry->word, w) < 0;
    });
    return (at != sorted.end() && compareToSmall((*at)->word, word) == 0) ? *at : nullptr;
}

bool commandMatches(const CommandEntry &entry, QStringView query)
{
    query = query.trimmed();
    if (query.isEmpty())
        return true;
    return contains(entry.word, query) || contains(entry.explanation, query) || contains(entry.forms, query)
        || contains(entry.note, query) || contains(themeName(entry.theme), query);
}

QString firstForm(const CommandEntry &entry)
{
    return fromTable(entry.forms.substr(0, entry.forms.find('\n')));
}

} // namespace script
