#include "script/checkunits.h"

namespace script {

void zeroByteFound(qint64 zeroByte, int line, QList<Finding> &found)
{
    if (zeroByte >= 0)
        found.append({line, {QString::number(zeroByte + 1)}});
}

Fault faultOf(CheckKind kind, int line, const QStringList &words)
{
    // "%1" to "%9" in one pass: a word may hold a "%2" of its own.
    const QStringView message(kCheckUnits[size_t(kind)].message);
    QString made;
    made.reserve(message.size() + 32);
    for (qsizetype i = 0; i < message.size(); ++i) {
        const QChar c = message[i];
        if (c == u'%' && i + 1 < message.size() && message[i + 1] >= u'1' && message[i + 1] <= u'9') {
            const qsizetype word = message[i + 1].unicode() - u'1';
            if (word < words.size())
                made += words[word];
            ++i;
            continue;
        }
        made += c;
    }
    return {line, made, kind};
}

Fault referenceFault(const ReferenceSight &sight, int line)
{
    Fault fault{line, {}, CheckKind::LinkToNowhere};
    forEachUnit<LookAtReference>([&](CheckKind kind, const LookAtReference &unit) {
        QStringList words;
        if (!unit.find(sight, words))
            return false;
        fault = faultOf(kind, line, words);
        return true;
    });
    return fault;
}

} // namespace script
