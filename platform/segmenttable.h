#pragma once
// The segments of a download: which byte ranges of the file are still to fetch and which connection
// fetches each. It has no lock of its own: the task holds its lock around every call.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

class SegmentTable
{
public:
    // The end of the one segment of a file whose size is not known.
    static constexpr std::int64_t kUnbounded = std::numeric_limits<std::int64_t>::max();
    // A segment smaller than this is not worth a connection of its own, nor splitting again.
    static constexpr std::int64_t kMinimumSegment = 64 * 1024;

    struct Range {
        std::int64_t position; // the next byte to fetch
        std::int64_t end;      // one past the last byte
    };

    // Splits a file of `total` bytes (-1: unknown) into at most `connections` segments of at least
    // kMinimumSegment each, or into one when it cannot be fetched in ranges. Segment 0 belongs to
    // `firstOwner`, the others to no connection yet.
    void plan(std::int64_t total, bool inRanges, int connections, int firstOwner);

    int count() const { return int(m_segments.size()); }
    Range range(int segment) const;
    int owner(int segment) const { return m_segments[std::size_t(segment)].owner; }
    void setOwner(int segment, int owner) { m_segments[std::size_t(segment)].owner = owner; }

    struct Reservation {
        std::int64_t offset; // where the bytes go
        std::size_t allowed; // how many of them the segment takes: fewer when its end was moved, 0 when it is done
        bool filled;         // with them the segment has reached its end
    };
    // Up to `length` bytes at the segment's position, which moves past them.
    Reservation reserve(int segment, std::size_t length);
    // Starts the segment over from its beginning; returns how many bytes it had taken.
    std::int64_t restart(int segment);
    // The body of a file of unknown size has ended: its segment ends where it stands.
    void endHere(int segment);
    // Work for `connection`, which finished its own: an abandoned segment whole, else the back half
    // of the largest unfinished one when that half is worth a connection. The new segment's number,
    // or nothing.
    std::optional<int> takeOver(int connection);
    // The segment's connection gave up on it: another may take it over.
    void abandon(int segment) { setOwner(segment, 0); }
    // Every segment has reached its end.
    bool complete() const;

private:
    struct Segment {
        std::int64_t begin;
        std::int64_t position;
        std::int64_t end;
        int owner; // 0: no connection works on it
    };
    std::vector<Segment> m_segments;
};
