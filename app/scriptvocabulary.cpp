#include "app/scriptvocabulary.h"

#include "catalogue/catalogue.h"
#include "editor/keywordtable.h"
#include "editor/mainwindowlayout.h"

namespace {

QString text(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

} // namespace

script::Vocabulary programVocabulary()
{
    QList<script::InsertedText> texts;
    for (const CommandCategory &category : kCatalogue) {
        for (const CatalogueEntry &entry : category.entries) {
            if (entry.snippetCount() == 0)
                continue;
            QString inserted;
            for (int i = 0; i < entry.snippetCount(); ++i)
                inserted += text(entry.snippets[i]);
            texts.append({inserted, entry.explanation ? text(*entry.explanation) : QString(), text(category.title)});
        }
    }
    for (const KeywordButton &button : kKeywordButtons) {
        if (button.isPlaceholder())
            continue;
        texts.append({text(*button.keyword), button.explanation ? text(*button.explanation) : QString(),
                      text(kKeywordGroup.caption)});
    }
    return script::Vocabulary(texts);
}
