#include "platform/transferpace.h"

PaceClock::time_point SpeedLimit::due(PaceClock::time_point now, std::int64_t length)
{
    if (m_bytes == 0)
        m_start = now;
    m_bytes += length;
    return m_start + std::chrono::nanoseconds(std::int64_t(double(m_bytes) * 1e9 / double(m_bytesPerSecond)));
}

SpeedFloor::SpeedFloor(std::int64_t bytesPerSecond, std::chrono::seconds window)
    : m_bytesPerSecond(bytesPerSecond), m_window(window)
{
}

void SpeedFloor::note(PaceClock::time_point now, std::int64_t totalBytes)
{
    m_samples.push_back({now, totalBytes});
    // Keep the newest sample that is at least a window old: the window is measured from it.
    while (m_samples.size() > 2 && now - m_samples[1].when >= m_window)
        m_samples.pop_front();
}

bool SpeedFloor::tooSlow() const
{
    if (m_samples.size() < 2)
        return false;
    const Sample &from = m_samples.front();
    const Sample &to = m_samples.back();
    const auto span = to.when - from.when;
    if (span < m_window)
        return false;
    const double seconds = std::chrono::duration<double>(span).count();
    return double(to.totalBytes - from.totalBytes) < double(m_bytesPerSecond) * seconds;
}
