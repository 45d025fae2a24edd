#pragma once
// The checker on the command line: suichuan-editor --check PATH...
//
// Each PATH is a script file or a server folder (every ".txt" under it, links and jumps resolved
// across its files). Prints one line per fault, "path:line: message", then a count, in UTF-8 on
// `out`; names each path that cannot be read on `err`, and shows progress there when a check takes
// longer than a second. Returns 0 when it found no fault, 1 when it found some, 2 when a path could
// not be read (the others are still checked).

#include <QStringList>

#include <cstdio>

namespace script {

int runCheckCommand(const QStringList &paths, FILE *out, FILE *err);

} // namespace script
