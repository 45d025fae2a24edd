#pragma once
// The command reference: every command word that real scripts write, as compiled-in tables
// (script/reference*.h), with the lookups the script box and the 命令大全 window need.

#include "script/commandentry.h"

#include <QString>
#include <QStringView>

#include <span>

namespace script {

// Every entry, sorted by word.
std::span<const CommandEntry *const> commandReference();

// The entry of `word` (capitals A-Z ignored), or nullptr.
const CommandEntry *findCommand(QStringView word);
// The same in `sorted`, entries sorted by word.
const CommandEntry *findCommand(std::span<const CommandEntry *const> sorted, QStringView word);

// Whether `query` (capitals ignored) is part of the entry's word, or of its explanation, forms,
// note or theme: "传送" finds mapmove and map, "item" finds checkitem.
bool commandMatches(const CommandEntry &entry, QStringView query);

// The entry's first form: what completion shows and the 命令大全 window inserts by default.
QString firstForm(const CommandEntry &entry);

} // namespace script
