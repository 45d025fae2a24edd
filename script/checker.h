#pragma once
// The script checker: a few checks, each right nearly every time. It reports
//   1. a label defined twice in one file (in one "{...}" block of it, where a file holds blocks
//      for #call: each block goes into the scripts that call it on its own);
//   2. "#elseact" or "#elsesay" with no "#if" (or "#or") before it in its label's block;
//   3. a goto, delaygoto, delaycall or link "<text/@label>" to a label defined nowhere the server
//      would look: in the same file for one script, anywhere in the folder for a server folder
//      (a single file under QuestDiary runs inside the scripts that #call it: not checked alone);
//   4. "#call [file] @label" whose file does not exist under the server's QuestDiary folder or
//      does not define the label, or whose path leaves the server folder;
//   5. a zero byte, after which nothing is read.
// What could not be read is said apart from the faults, and a link or jump whose label may be
// defined there is not called undefined.
// Labels the server answers itself (@exit, @main, @buy, input boxes, numbers, names built from
// variables) are no fault, and a file with no label and no section header is data, not a script.
// The checker only reads.

#include "script/checkkind.h"

#include <QList>
#include <QString>
#include <QStringView>

namespace script {

struct Fault {
    int line;        // 1-based
    QString message; // short, in Chinese
    CheckKind kind = CheckKind::ZeroByte; // the check that found it
    friend bool operator==(const Fault &, const Fault &) = default;
};

// A file or folder the check needed and could not read, or a file that is not text.
struct UnreadableFile {
    QString path; // as the check names it: the folder checked joined with the path below it, or absolute
    QString reason;
    int line = 0; // in one script: the #call line that needed it; 0 otherwise
};

struct ScriptCheck {
    QList<Fault> faults; // by line
    QList<UnreadableFile> unreadable;
    // Links and jumps whose labels were found nowhere, left out of the faults because they may be
    // defined in what could not be read.
    int referencesLeftOut = 0;
    bool textRead = true; // false when the file checked could not be read, or is not text
};

class CheckProgress;

// Checks one script. With the path of the file it came from, "#call" is followed to the files of
// the server folder it lies in; without one, "#call" is left unchecked. The path need not exist.
// `progress`, when given, may stop the check part way (the result is then incomplete).
ScriptCheck checkText(QStringView text, const QString &filePath = {}, CheckProgress *progress = nullptr);

// The faults of checkText alone.
QList<Fault> checkScript(QStringView text, const QString &filePath = {});

// What the check says of "#call [callPath] @label" in the script file `scriptPath`: the file is
// there and defines the label, or a fault (as checkText words it), or a file or folder it could not
// read; Unknown without a script path or outside a server folder, where #call is not checked.
struct CallCheck {
    enum class Outcome { Unknown, Found, Fault, Unreadable };
    Outcome outcome = Outcome::Unknown;
    QString text; // Fault: the fault; Unreadable: what could not be read, and why
};
CallCheck checkCall(const QString &callPath, const QString &label, const QString &scriptPath,
                    CheckProgress *progress = nullptr);

// Reads the script file `path` and checks it as checkText does. A file that cannot be read, or is
// not text, is named in `unreadable`; a zero byte is a fault on its line, and what follows it is not
// checked.
ScriptCheck checkFile(const QString &path, CheckProgress *progress = nullptr);

// Why the server never loads a script: no list names it and no #call takes from it, or it is an old
// copy ("- 副本", "copy", "old_") that nothing names.
enum class NeverLoaded : quint8 { No, NotNamed, OldCopy };
// What follows each fault of such a file: " [服务端不会加载…]"; empty for NeverLoaded::No.
QString neverLoadedMark(NeverLoaded neverLoaded);

struct FileFaults {
    QString path; // relative to the folder, "/" between folders
    QList<Fault> faults;
    NeverLoaded neverLoaded = NeverLoaded::No;
};

struct FolderCheck {
    // The files with faults in the order of their paths, those the server loads first, then those it
    // never loads.
    QList<FileFaults> files;
    QList<UnreadableFile> unreadable; // in the order of their paths
    int referencesLeftOut = 0;        // as in ScriptCheck
    int filesRead = 0;       // ".txt" files read, scripts and data lists
    int faultCount() const;
    int neverLoadedFaultCount() const; // of those, the faults in files the server never loads
};

// Checks every ".txt" file under `folder` (any capitals, in every subfolder; links to folders are
// not followed) as the scripts of one server: a link or jump resolves when any of them defines the
// label. Each file is read once. Folders that cannot be listed are named in `unreadable`.
FolderCheck checkFolder(const QString &folder, CheckProgress *progress = nullptr);

class ServerFolderIndex;
// The same, of the files that `index` has read already: only #call targets outside it are read.
FolderCheck checkFolder(const ServerFolderIndex &index, CheckProgress *progress = nullptr);

} // namespace script
