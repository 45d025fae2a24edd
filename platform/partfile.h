#pragma once
// The file a download writes: its final path chosen (a numbered name when the first is taken),
// written beside it under no name of its own where the system allows, filled at any offset by the
// connections, and given its final name only when whole. Whatever is not committed leaves nothing.

#include "platform/downloadevent.h"
#include "platform/localfile.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The path a download of `total` bytes (-1 unknown) writes to: the request's localFile, or, while that
// is taken, what the event routine answers to event 18 (a numbered name by default). An FTP request
// with flag 16 first asks event 2 about a present file. Nothing, with a failure, when every way is
// closed.
std::optional<std::string> chooseLocalPath(DownloadRequest &request, bool ftp, std::int64_t total,
                                           DownloadFailure &failure, std::string &reason);

class PartFile
{
public:
    PartFile() = default;
    ~PartFile(); // discards a part that was not committed
    PartFile(const PartFile &) = delete;
    PartFile &operator=(const PartFile &) = delete;

    // Creates the part beside `finalPath`, with room for `size` bytes when it is known (≥ 0).
    bool create(const std::string &finalPath, std::int64_t size, std::string &reason);
    // From any thread, at any offset.
    bool write(const char *data, std::size_t length, std::int64_t offset);
    // The whole part as written so far, read through its own handle (for the signature check).
    bool readAll(std::vector<unsigned char> &content) const;
    const std::string &finalPath() const { return m_finalPath; }
    // Flushes it and gives it its final name, never replacing a file; then closes it. On failure
    // nothing of it stays and `failure` says which step failed.
    bool commit(DownloadFailure &failure, std::string &reason);
    // Closes the part and removes it.
    void discard();

private:
    localfile::PartHandle m_part;
    std::atomic<int> m_fd{-1}; // read by the connections' writes
    std::string m_finalPath;
};
