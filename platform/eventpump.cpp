#include "platform/eventpump.h"

#include <thread>

namespace {

// How long receipts may gather before the task's thread delivers them.
constexpr auto kReceiptGathering = std::chrono::milliseconds(5);

} // namespace

void EventPump::post(DownloadEvent event)
{
    std::lock_guard lock(m_mutex);
    const bool receipt = event.number == download::BytesReceived;
    m_events.push_back(std::move(event));
    if (m_delivery == Delivery::Waiting || (!receipt && m_delivery == Delivery::Gathering)) {
        m_delivery = Delivery::Woken;
        m_wake.notify_one();
    }
}

void EventPump::connectionStarted()
{
    std::lock_guard lock(m_mutex);
    ++m_live;
}

void EventPump::connectionEnded()
{
    std::lock_guard lock(m_mutex);
    --m_live;
    m_wake.notify_all();
}

bool EventPump::waitForConnections(int milliseconds) const
{
    for (int waited = 0;; waited += 20) {
        {
            std::lock_guard lock(m_mutex);
            if (m_live == 0)
                return true;
        }
        if (waited >= milliseconds)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void EventPump::run(const std::function<void(DownloadEvent &)> &deliver, const std::function<void()> &tick,
                    std::chrono::milliseconds tickEvery)
{
    std::deque<DownloadEvent> batch;
    auto nextTick = std::chrono::steady_clock::now() + tickEvery;
    for (;;) {
        {
            std::unique_lock lock(m_mutex);
            const bool lastWasReceipt = !batch.empty() && batch.back().number == download::BytesReceived;
            if (lastWasReceipt && m_live > 0) {
                m_delivery = Delivery::Gathering;
                m_wake.wait_for(lock, kReceiptGathering, [this] { return m_delivery == Delivery::Woken || m_live == 0; });
            }
            batch.clear();
            m_delivery = Delivery::Waiting;
            m_wake.wait_until(lock, nextTick, [this] { return !m_events.empty() || m_live == 0; });
            m_delivery = Delivery::Busy;
            batch.swap(m_events);
            if (batch.empty() && m_live == 0)
                return;
        }
        for (DownloadEvent &event : batch)
            deliver(event);
        if (std::chrono::steady_clock::now() >= nextTick) {
            tick();
            nextTick = std::chrono::steady_clock::now() + tickEvery;
        }
    }
}
