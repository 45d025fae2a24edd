#pragma once
// The operating system's half of the file store (systemfile_posix.cpp; a Windows half beside it):
// opening a script for reading without ever waiting on a pipe or a device, and replacing a file
// atomically. Failures carry the system's own code, sorted into a portable kind.

#include "platform/filefailure.h"

#include <QByteArrayView>
#include <QString>

#include <cstdint>

// A regular file opened for reading. Anything else (a folder, a FIFO, a device, a socket) is refused
// without being opened in a way that could block.
class InputFile
{
public:
    explicit InputFile(const QString &path);
    ~InputFile();
    InputFile(const InputFile &) = delete;
    InputFile &operator=(const InputFile &) = delete;

    bool isOpen() const { return !m_failure.failed(); }
    const FileFailure &failure() const { return m_failure; }
    qint64 size() const { return m_size; } // as the file system reported it when opened

    // Up to `maximum` bytes into `data`: the count read, 0 at the end, -1 with failure() set.
    qint64 read(char *data, qint64 maximum);

private:
    std::intptr_t m_handle = -1;
    qint64 m_size = 0;
    FileFailure m_failure;
};

// The failure for the system's error `code` (errno on Linux, GetLastError() on Windows) met on `path`.
FileFailure systemFileFailure(long code, const QString &path = {});

// Writes `bytes` to a new file beside `path` (with the permissions of the file it replaces), makes
// it durable and renames it over `path`; a symbolic link is followed to the file it names. On any
// failure the file at `path` is as it was and nothing new is left beside it.
FileFailure replaceFileAtomically(const QString &path, QByteArrayView bytes);
