#pragma once
// The file operations the downloader needs: a part file beside the target, writes at an offset, and
// a commit that gives it the target's name without ever replacing a file that is already there.

#include <cstddef>
#include <cstdint>
#include <string>

namespace localfile {

// A file being written beside its final place, made so that a program ended part way (even by
// kill -9 or TerminateProcess) leaves nothing behind: on Linux it has no name until it is committed
// (where the file system allows), on Windows its own name goes with its last handle.
struct PartHandle {
    int fd = -1;
    std::string path; // the part's own name while it is written; empty when it has none
};

bool exists(const std::string &path);       // whatever stands there, a dangling link included
std::int64_t size(const std::string &path); // -1 when it cannot be read

// Creates an empty part file in the folder of `target`, open for reading and writing.
bool createBeside(const std::string &target, PartHandle &part, std::string &reason);
bool setSize(int fd, std::int64_t size);
bool writeAt(int fd, const char *data, std::size_t length, std::int64_t offset);
// Asks the system to start writing these bytes to the disk now, without waiting for it: the flush
// before the commit then finds little left to write. Where the system has no such request, nothing.
void startWriting(int fd, std::int64_t offset, std::size_t length);
// Up to `length` bytes from `offset`: the count read, 0 at the end, -1 on failure. The part is read
// through its own handle: on Windows another opener would need FILE_SHARE_DELETE, on Linux /proc.
std::int64_t readAt(int fd, char *data, std::size_t length, std::int64_t offset);
// Writes what the system still holds of the part to the disk.
bool flush(const PartHandle &part, std::string &reason);
// Gives the part the name `to`; fails, and leaves both alone, when `to` already exists. The part
// stays open; close it afterwards.
bool giveName(const PartHandle &part, const std::string &to, std::string &reason);
// Closes the part; unless it was committed, nothing of it stays. False when the close failed.
bool close(PartHandle &part, bool committed);

} // namespace localfile
