#include "app/commandexport.h"

#include "app/scriptvocabulary.h"
#include "platform/tabletext.h"
#include "script/commandreference.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The kinds as readers of the document match them; the order of script::CommandKind.
constexpr std::array<const char *, 4> kKindKeys{"condition", "action", "both", "header"};

QJsonArray lines(std::string_view text)
{
    QJsonArray out;
    for (const QString &line : fromTable(text).split(u'\n'))
        out.append(line);
    return out;
}

QJsonValue catalogueJson(const script::WordSense *sense)
{
    if (!sense)
        return QJsonValue::Null;
    return QJsonObject{
        {"window", sense->origin},
        {"explanation", sense->explanation.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(sense->explanation)},
        {"insertedText", sense->insertedText}};
}

} // namespace

QByteArray commandReferenceJson()
{
    const script::Vocabulary vocabulary = programVocabulary();
    QJsonArray entries;
    for (const script::CommandEntry *entry : script::commandReference()) {
        const QString word = fromTable(entry->word);
        entries.append(QJsonObject{
            {"word", word},
            {"kind", kKindKeys[size_t(entry->kind)]},
            {"theme", fromTable(script::themeName(entry->theme))},
            {"forms", lines(entry->forms)},
            {"explanation", fromTable(entry->explanation)},
            {"example", fromTable(entry->example)},
            {"note", entry->note.empty() ? QJsonValue(QJsonValue::Null) : QJsonValue(fromTable(entry->note))},
            {"catalogue", catalogueJson(vocabulary.lookup(word))},
        });
    }
    return QJsonDocument(entries).toJson(QJsonDocument::Indented);
}
