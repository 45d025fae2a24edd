#include "script/serverlabels.h"

#include "platform/asciitext.h"

#include <array>
#include <vector>

namespace script {
namespace {

// The table's entries by the second character of their names (A-Z made small): every name starts
// with "@", and most labels of a script (Chinese ones) then match none, which is seen at once.
using ByHead = std::array<std::vector<const ServerLabel *>, 128>;

const ByHead &entriesByHead()
{
    static const ByHead byHead = [] {
        ByHead made;
        for (const ServerLabel &known : kServerLabels)
            made[known.name.size() > 1 ? known.name[1] & 0x7f : 0].push_back(&known);
        return made;
    }();
    return byHead;
}

} // namespace

const ServerLabel *findServerLabel(QStringView label)
{
    if (label.size() < 2 || label[1].unicode() >= 128)
        return nullptr;
    char16_t head = label[1].unicode();
    if (head >= u'A' && head <= u'Z')
        head += u'a' - u'A';
    for (const ServerLabel *known : entriesByHead()[head]) {
        if (known->isPrefix ? startsWithAsciiNoCase(label, known->name) : equalsAsciiNoCase(label, known->name))
            return known;
    }
    return nullptr;
}

bool serverAnswersLabel(QStringView label)
{
    // Built at run time from a variable: the name is not known before the script runs.
    if (label.contains(u'<') || label.contains(u'%'))
        return true;
    qsizetype at = 0;
    while (at < label.size() && label[at] == u'@')
        ++at;
    const QStringView rest = label.sliced(at);
    if (!rest.isEmpty() && std::all_of(rest.begin(), rest.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return true;
    const ServerLabel *known = findServerLabel(label);
    return known && known->use == ServerLabelUse::Answers;
}

} // namespace script
