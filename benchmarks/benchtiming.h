#pragma once
// Timing for the benchmarks: wall time and this process's processor time, and medians.

#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>
#include <vector>

using Clock = std::chrono::steady_clock;

inline double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

inline double timedMs(const std::function<void()> &measured)
{
    const auto start = Clock::now();
    measured();
    return msSince(start);
}

struct Timing {
    double wallMs;
    double processorMs; // std::clock: this process's processor time (on Linux)
};

// Processor time holds better than wall time while other programs share the machine.
inline Timing timed(const std::function<void()> &measured)
{
    const std::clock_t processorStart = std::clock();
    const double wallMs = timedMs(measured);
    return {wallMs, double(std::clock() - processorStart) * 1000.0 / CLOCKS_PER_SEC};
}

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
