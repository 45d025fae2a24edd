#pragma once
// The script checker: a few checks, each right nearly every time. It reports
//   1. a label defined twice in one file (in one "{...}" block of it, where a file holds blocks
//      for #call: each block goes into the scripts that call it on its own);
//   2. "#elseact" or "#elsesay" with no "#if" (or "#or") before it in its label's block;
//   3. a goto, delaygoto, delaycall or link "<text/@label>" to a label defined nowhere the server
//      would look: in the same file for one script, anywhere in the folder for a server folder
//      (a single file under QuestDiary runs inside the scripts that #call it: not checked alone);
//   4. "#call [file] @label" whose file does not exist under the server's QuestDiary folder or
//      does not define the label.
// Labels the server answers itself (@exit, @main, @buy, input boxes, numbers, names built from
// variables) are no fault, and a file with no label and no section header is data, not a script.
// The checker only reads.

#include <QList>
#include <QString>
#include <QStringView>

#include <functional>

namespace script {

struct Fault {
    int line;        // 1-based
    QString message; // short, in Chinese
    friend bool operator==(const Fault &, const Fault &) = default;
};

// Checks one script. With the path of the file it came from, "#call" is followed to the files of
// the server folder it lies in; without one, "#call" is left unchecked. The path need not exist.
QList<Fault> checkScript(QStringView text, const QString &filePath = {});

struct FileFaults {
    QString path; // relative to the folder, "/" between folders
    QList<Fault> faults;
};

struct UnreadableFile {
    QString path; // relative to the folder
    QString reason;
};

struct FolderCheck {
    QList<FileFaults> files; // the files with faults, in the order of their paths
    QList<UnreadableFile> unreadable;
    int filesRead = 0;       // ".txt" files read, scripts and data lists
    int faultCount() const;
};

// Called after each file is read with the number read so far and the number there are.
using CheckProgress = std::function<void(int done, int total)>;

// Checks every ".txt" file under `folder` (any capitals, in every subfolder) as the scripts of one
// server: a link or jump resolves when any of them defines the label. Each file is read once.
FolderCheck checkFolder(const QString &folder, const CheckProgress &progress = {});

} // namespace script
