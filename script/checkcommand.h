#pragma once
// The checker on the command line: suichuan-editor --check PATH...
//
// Each PATH is a script file or a server folder (every ".txt" under it, links and jumps resolved
// across its files). Prints one line per fault, "path:line: message", then a count, through
// `out`; names each file or folder that cannot be read through `err`, and shows progress there once
// a check has taken a second. Control characters in names and messages are printed escaped
// ("\x0a"), so that every line keeps its form. Returns 0 when it found no fault, 1 when it found
// some, 2 when something could not be read or the report could not be written (said on `err`).

#include <QStringList>

#include <chrono>
#include <functional>

namespace script {

// Where a piece of the report goes: the program's console streams, or a test's string. Returns why
// the text could not be written, empty when it was; an empty text asks for what waits in a buffer
// to be handed on. Called from one thread at a time.
using Print = std::function<QString(const QString &text)>;

// `progressEvery`: how long the check runs before it shows how far it has come, and how often then.
int runCheckCommand(const QStringList &paths, const Print &out, const Print &err,
                    std::chrono::milliseconds progressEvery = std::chrono::seconds(1));

} // namespace script
