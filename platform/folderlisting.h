#pragma once
// The entries of a folder, with the names every one of them has (see filenames.h), and what each
// is, links followed. Failures carry the reason, as the file store's do.

#include "platform/filefailure.h"

#include <QList>
#include <QString>

enum class EntryKind {
    File, // a regular file
    Folder,
    Other,   // a FIFO, a device, a socket: never read as a script
    Missing, // a link that leads nowhere, or nothing at all
};

struct FolderEntry {
    QString name;
    EntryKind kind = EntryKind::Missing;
    bool link = false; // a symbolic link (on Windows, any reparse point), whatever it leads to
};

struct FolderListing {
    QList<FolderEntry> entries; // without "." and "..", in the order the system gives them
    FileFailure failure;        // why the folder could not be listed
};

FolderListing listFolder(const QString &folder);

// What stands at `path`, links followed; Missing, with the reason, when it cannot be told.
EntryKind entryKind(const QString &path, FileFailure *failure = nullptr);
