#pragma once
// The checker on the command line: suichuan-editor --check PATH...
//
// Each PATH is a script file or a server folder (every ".txt" under it, links and jumps resolved
// across its files). Prints one line per fault, "path:line: message", then a count, through
// `out`; names each path that cannot be read through `err`, and shows progress there when a check
// takes longer than a second. Returns 0 when it found no fault, 1 when it found some, 2 when a path could
// not be read (the others are still checked).

#include <QStringList>

#include <functional>

namespace script {

// Where a piece of the report goes: the program's console streams, or a test's string.
using Print = std::function<void(const QString &text)>;

int runCheckCommand(const QStringList &paths, const Print &out, const Print &err);

} // namespace script
