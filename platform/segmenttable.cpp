#include "platform/segmenttable.h"

#include <algorithm>

void SegmentTable::plan(std::int64_t total, bool inRanges, int connections, int firstOwner)
{
    m_segments.clear();
    if (total < 0) {
        m_segments.push_back({0, 0, kUnbounded, firstOwner});
        return;
    }
    int parts = 1;
    if (inRanges)
        parts = int(std::clamp<std::int64_t>(total / kMinimumSegment, 1, std::max(1, connections)));
    for (int i = 0; i < parts; ++i) {
        const std::int64_t begin = total * i / parts;
        m_segments.push_back({begin, begin, total * (i + 1) / parts, i == 0 ? firstOwner : 0});
    }
}

SegmentTable::Range SegmentTable::range(int segment) const
{
    const Segment &s = m_segments[std::size_t(segment)];
    return {s.position, s.end};
}

SegmentTable::Reservation SegmentTable::reserve(int segment, std::size_t length)
{
    Segment &s = m_segments[std::size_t(segment)];
    const std::int64_t room = s.end - s.position;
    const auto allowed = std::size_t(std::clamp<std::int64_t>(room, 0, std::int64_t(length)));
    const std::int64_t offset = s.position;
    s.position += std::int64_t(allowed);
    return {offset, allowed, s.position >= s.end};
}

std::int64_t SegmentTable::restart(int segment)
{
    Segment &s = m_segments[std::size_t(segment)];
    const std::int64_t taken = s.position - s.begin;
    s.position = s.begin;
    return taken;
}

void SegmentTable::endHere(int segment)
{
    Segment &s = m_segments[std::size_t(segment)];
    s.end = s.position;
}

std::optional<int> SegmentTable::takeOver(int connection)
{
    int largest = -1;
    std::int64_t largestLeft = 0;
    for (std::size_t i = 0; i < m_segments.size(); ++i) {
        Segment &s = m_segments[i];
        const std::int64_t left = s.end - s.position;
        if (left <= 0)
            continue;
        // An abandoned segment is taken whole before anything is split.
        if (s.owner == 0) {
            s.owner = connection;
            return int(i);
        }
        if (left > largestLeft) {
            largest = int(i);
            largestLeft = left;
        }
    }
    if (largest < 0 || largestLeft < 2 * kMinimumSegment)
        return std::nullopt;
    Segment &victim = m_segments[std::size_t(largest)];
    const std::int64_t middle = victim.position + largestLeft / 2;
    const std::int64_t end = victim.end;
    victim.end = middle; // before the push, which may move the segments
    m_segments.push_back({middle, middle, end, connection});
    return int(m_segments.size() - 1);
}

bool SegmentTable::complete() const
{
    return std::all_of(m_segments.begin(), m_segments.end(), [](const Segment &s) { return s.position >= s.end; });
}
