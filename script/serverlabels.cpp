#include "script/serverlabels.h"

#include "platform/asciitext.h"

namespace script {

const ServerLabel *findServerLabel(QStringView label)
{
    for (const ServerLabel &known : kServerLabels) {
        if (known.isPrefix ? startsWithAsciiNoCase(label, known.name) : equalsAsciiNoCase(label, known.name))
            return &known;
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
