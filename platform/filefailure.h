#pragma once
// Why a file could not be read or written, as the operating system reported it, and how the program
// says it. The system's own codes (errno, GetLastError) are sorted into the portable kinds below by
// each platform's half of the file store; the words for each kind are in one table for all of them.

#include <QString>

enum class FileFault {
    None,
    NotFound,         // the file or a folder on its path is not there
    IsFolder,         // a folder where a file was meant
    IsPipe,           // a FIFO: reading it would wait for a writer
    IsDevice,         // /dev/zero, a disk, a terminal: no end, or not a script
    NotRegular,       // a socket or anything else that is not a plain file
    KernelFile,       // a file of /proc or /sys, made up by the kernel as it is read
    NameTooLong,      // one name of the path is longer than the file system allows
    PathTooLong,      // the whole path is longer than the system takes
    PathThroughFile,  // a part of the path that should be a folder is a file
    PermissionDenied,
    ReadOnlyDisk,
    NoSpace,
    QuotaExceeded,
    IoError,
    FileSystemLimit,  // the file system cannot hold a file this large
    TooLargeForScript, // more than a script box can hold
    TooManyOpenFiles,
    Busy,
    Other,            // none of these: the system's own words are shown
};

struct FileFailure {
    FileFault fault = FileFault::None;
    int systemCode = 0;  // errno or GetLastError(), 0 when the program itself found the fault
    QString systemText;  // the system's own words for systemCode

    bool failed() const { return fault != FileFault::None; }
};

// The reason in words for the user: the table's text for the kind, the system's words for Other.
QString describeFileFailure(const FileFailure &failure);

// The largest script the program opens: far below what the script box can address (2^31 characters),
// and well within the memory of the machines it runs on.
inline constexpr qint64 kLargestScriptBytes = qint64(1) << 30;
