#pragma once
// A task's events: posted by its connections on their threads, delivered in order on the task's own
// thread until the last connection has ended. Receipts (event 16) are let gather for a few
// milliseconds, so that a fast download wakes the task's thread a few hundred times a second
// rather than once per received block.

#include "platform/downloadevent.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

class EventPump
{
public:
    void post(DownloadEvent event);
    // The pump runs while any connection lives; count each one before its thread starts.
    void connectionStarted();
    void connectionEnded();
    // Waits, in steps of 20 ms, up to `milliseconds` for every connection to end.
    bool waitForConnections(int milliseconds) const;
    // Delivers every event to `deliver`, on the calling thread, until no connection is left, and calls
    // `tick` about every `tickEvery` meanwhile.
    void run(const std::function<void(DownloadEvent &)> &deliver, const std::function<void()> &tick,
             std::chrono::milliseconds tickEvery);

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    // What the delivering thread is doing: a receipt wakes it only from Waiting, other events from
    // Gathering as well.
    enum class Delivery { Busy, Waiting, Gathering, Woken } m_delivery = Delivery::Busy;
    std::deque<DownloadEvent> m_events;
    int m_live = 0;
};
