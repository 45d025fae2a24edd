#pragma once
// The checks of a folder whose files have been read: each script's own faults and its #call lines;
// its jumps and links looked up where the server looks them up (in the NPC's script joined with
// the blocks its #call lines take in; anywhere in the folder for a file no NPC script takes in);
// the lists beside the scripts; and which scripts the server never loads, whose faults come last.

#include "script/checker.h"
#include "script/scriptfacts.h"

#include <QList>
#include <QString>

#include <vector>

namespace script {

class CheckProgress;

// A file of the folder, read.
struct ReadScript {
    QString path;         // relative to the folder, "/" between folders
    QString absolutePath;
    const ScriptFacts *facts;
    qint64 zeroByte;      // where a zero byte cut its text short; -1 when whole
    int zeroByteLine;     // the line it stands on
};

struct ReadFolder {
    QString folder;         // as given
    QString absoluteFolder;
    std::vector<ReadScript> files;
    QList<UnreadableFile> unreadable; // what could not be listed or read, paths as the check names them
    bool everythingRead;    // false when a label may stand in what could not be read
};

FolderCheck checkReadFolder(const ReadFolder &folder, CheckProgress *progress = nullptr);

} // namespace script
