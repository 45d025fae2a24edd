#pragma once
// The downloader: fetches one file over several connections, each on a thread of its own, and reports
// to the task's event routine. A Downloader object is the download handle; it holds at most one task.

#include "platform/downloadevent.h"
#include "platform/downloadrequest.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

struct DownloaderOptions {
    // An Ed25519 public key (64 hex digits or PEM); when it is not empty, a file is only accepted
    // with a valid signature from its address + ".sig".
    std::string publicKey;
    std::string userAgent; // empty: none sent
    // A task whose speed stays under this for a whole window fails as a stalled one does.
    std::int64_t speedFloorBytesPerSecond = 1024;
    std::chrono::seconds speedFloorWindow{30};
};

struct DownloadSlot;

class Downloader
{
public:
    explicit Downloader(std::string publicKey = defaultPublicKey());
    explicit Downloader(DownloaderOptions options);
    ~Downloader(); // destroys the task, if any
    Downloader(const Downloader &) = delete;
    Downloader &operator=(const Downloader &) = delete;

    // Copies the record and starts the task on a thread of its own. False, and nothing started, when a
    // task is already held or the address cannot be understood.
    bool add(const DownloadRequest &task);
    // Bytes of the file received so far by all connections; 0 when no task is held.
    std::int64_t doneLength() const;
    // Stops the task (its connections are waited for up to stopWait ms, never the task's own thread)
    // and empties the handle. The task still ends with event 4, outcome Stopped.
    void destroy();
    bool holdsTask() const;

    // The key the program is built with (the SUICHUAN_UPDATE_PUBLIC_KEY cache variable), or empty.
    static std::string defaultPublicKey();

private:
    DownloaderOptions m_options;
    std::shared_ptr<DownloadSlot> m_slot;
};
