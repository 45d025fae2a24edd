#include "app/scriptvocabulary.h"

#include "catalogue/catalogue.h"
#include "editor/keywordtable.h"
#include "editor/mainwindowlayout.h"
#include "platform/tabletext.h"
#include "script/commandreference.h"

script::Vocabulary programVocabulary()
{
    QList<script::InsertedText> texts;
    for (const CommandCategory &category : kCatalogue) {
        for (const CatalogueEntry &entry : category.entries) {
            if (entry.snippetCount() == 0)
                continue;
            QString inserted;
            for (int i = 0; i < entry.snippetCount(); ++i)
                inserted += fromTable(entry.snippets[i]);
            texts.append({inserted, entry.explanation ? fromTable(*entry.explanation) : QString(), fromTable(category.title)});
        }
    }
    for (const KeywordButton &button : kKeywordButtons) {
        if (button.isPlaceholder())
            continue;
        texts.append({fromTable(*button.keyword), button.explanation ? fromTable(*button.explanation) : QString(),
                      fromTable(kKeywordGroup.caption)});
    }
    return script::Vocabulary(texts, script::commandReference());
}
