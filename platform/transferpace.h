#pragma once
// How fast a task may and must go: the request's speed limit, shared by all its connections, and the
// floor below which a download counts as stuck although bytes still trickle in.

#include <chrono>
#include <cstdint>
#include <deque>

using PaceClock = std::chrono::steady_clock;

// The whole task keeps to `bytesPerSecond`: `due` tells when the bytes received so far may have
// arrived; a connection that is ahead waits until then, its socket fills, and TCP slows the server.
class SpeedLimit
{
public:
    explicit SpeedLimit(std::int64_t bytesPerSecond) : m_bytesPerSecond(bytesPerSecond) {}
    PaceClock::time_point due(PaceClock::time_point now, std::int64_t length);

private:
    std::int64_t m_bytesPerSecond;
    PaceClock::time_point m_start;
    std::int64_t m_bytes = 0;
};

// A download whose speed stays under `bytesPerSecond` for a whole `window` is too slow: a server that
// sends a byte every few seconds never trips the silence time-out, and would keep the user waiting
// for ever.
class SpeedFloor
{
public:
    SpeedFloor(std::int64_t bytesPerSecond, std::chrono::seconds window);
    // The bytes received since the task began, as seen at `now`; call it at least once a second.
    void note(PaceClock::time_point now, std::int64_t totalBytes);
    // Fewer than the floor's bytes arrived in the last whole window.
    bool tooSlow() const;

private:
    struct Sample {
        PaceClock::time_point when;
        std::int64_t totalBytes;
    };
    std::int64_t m_bytesPerSecond;
    std::chrono::seconds m_window;
    std::deque<Sample> m_samples;
};
