#pragma once
// Inside the downloader: one task, on a thread of its own, and what its connections share: the
// request, the segments, the part file, the event pump, the pace. The connections run on threads of
// their own (downloadconnection.cpp).

#include "platform/downloader.h"
#include "platform/eventpump.h"
#include "platform/partfile.h"
#include "platform/replyjudge.h"
#include "platform/segmenttable.h"
#include "platform/transfersetup.h"
#include "platform/transferpace.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// A time-out field left at 0 counts as this many milliseconds.
inline int timeoutOrDefault(int milliseconds) { return milliseconds > 0 ? milliseconds : 20000; }

class DownloadTask;

struct DownloadSlot {
    std::mutex mutex;
    std::shared_ptr<DownloadTask> task;
};

class DownloadTask : public std::enable_shared_from_this<DownloadTask>
{
public:
    DownloadTask(const DownloadRequest &request, const DownloaderOptions &options, std::weak_ptr<DownloadSlot> slot);

    void start();
    void requestStop();
    bool waitForConnections(int milliseconds) const { return m_pump.waitForConnections(milliseconds); }
    std::int64_t doneLength() const { return m_done.load(std::memory_order_relaxed); }
    const DownloadRequest &request() const { return m_request; }

    // --- used by the connections ---
    const transfer::Settings &transferSettings() const { return m_transfer; }
    bool stopping() const { return m_stop.load(std::memory_order_relaxed); }
    // Sleeps up to `milliseconds`, less when the task is stopped.
    void pause(int milliseconds);
    void post(int number, std::int64_t source, std::int64_t value = 0, std::int64_t extra = 0);

    // Judges a reply before any of its bytes is used. The first reply plans the task (the part file,
    // the segments, the other connections) and gives `connection` segment 0 in `segment`; a fault no
    // retry can mend fails the task.
    ReplyVerdict admit(int connection, const ReplyFacts &reply, const RequestedRange &asked, std::optional<int> &segment);
    // What the first reply said; nothing before it came.
    std::optional<ReplyIdentity> identity() const;
    SegmentTable::Reservation reserve(int segment, std::size_t length);
    bool write(const char *data, std::size_t length, std::int64_t offset) { return m_file.write(data, length, offset); }
    void received(int connection, std::size_t length);
    SegmentTable::Range remaining(int segment) const;
    // Starts `segment` over (without ranges a retry fetches the whole file again).
    void restart(int segment);
    // The server gave no size and the body has ended: the file is as long as what arrived.
    void endUnboundedSegment(int segment);
    // A connection that finished looks for more work; posts event 7 when it found some.
    std::optional<int> takeOver(int connection);
    // A connection gave up on its segment after its retries; `failure` is what ends the task when no
    // other connection finishes the segment.
    void abandon(std::optional<int> segment, DownloadFailure failure, const std::string &reason);
    // A fault that no retry can mend ends the whole task.
    void fail(DownloadFailure failure, const std::string &reason);
    bool failed() const;
    void connectionEnded() { m_pump.connectionEnded(); }
    void registerWaker(void *multi);
    void unregisterWaker(void *multi);

private:
    void run();
    void checkSpeed();
    void launchConnection(int id, std::optional<int> segment); // counted in the pump already
    DownloadEvent finish();
    void wakeEveryone(); // m_mutex held

    DownloadRequest m_request;
    const DownloaderOptions m_options;
    const std::weak_ptr<DownloadSlot> m_slot;
    transfer::Settings m_transfer;
    std::string m_signature;

    std::atomic<bool> m_stop{false};
    std::atomic<std::int64_t> m_done{0};
    EventPump m_pump;
    PartFile m_file;
    SpeedFloor m_floor;

    mutable std::mutex m_mutex; // guards what follows
    std::condition_variable m_wake; // pauses and the speed limit
    std::vector<void *> m_wakers;
    int m_nextConnection = 1;
    std::optional<ReplyIdentity> m_identity;
    SegmentTable m_segments;
    DownloadFailure m_failure = DownloadFailure::None; // a fault that ended the task
    std::string m_failureReason;
    DownloadFailure m_lastError = DownloadFailure::None; // why the last connection gave up
    std::string m_lastErrorReason;
    std::optional<SpeedLimit> m_limit;
};

// Runs one connection of `task` on the calling thread: the first one (no segment) asks for the
// whole file and lets the task plan from its reply; the others fetch the segment they are given.
void runDownloadConnection(std::shared_ptr<DownloadTask> task, int id, std::optional<int> segment);
