#pragma once
// Whether the bytes of a reply may be used, decided from the reply's facts alone: the task's first
// reply sets what every later one must agree with (size, ETag, Last-Modified), and a ranged reply
// must be a 206 for exactly the range asked.

#include "platform/downloadevent.h"

#include <cstdint>
#include <optional>
#include <string>

// What a task's first reply said about the file.
struct ReplyIdentity {
    std::int64_t total = -1;  // -1: the server stated no size
    bool inRanges = false;    // the file may be fetched in ranges by several connections
    // The transfer itself marks where the file ends (FTP's closing reply, HTTP's chunked encoding), so
    // that a body cut short is told from a whole one even without a size.
    bool endMarked = false;
    std::string etag;
    std::string lastModified; // for FTP, the file's time (MDTM)
};

// A reply as it came, before any byte of its body is used.
struct ReplyFacts {
    bool ftp = false;
    long status = 0;                // HTTP
    std::int64_t contentLength = -1;
    std::string contentRange;       // the header's value, empty when none came
    bool chunked = false;           // Transfer-Encoding: chunked
    std::string etag;
    std::string lastModified;       // HTTP header, or the FTP file's time as text
};

// What the request asked for.
struct RequestedRange {
    bool ranged = false;
    std::int64_t first = 0;
    std::int64_t last = -1; // -1: to the end of the file
};

struct ReplyVerdict {
    enum class Kind {
        Plan,  // the task's first reply: split the file as `identity` allows, then use the bytes
        Use,   // a later reply that agrees with the first
        Retry, // a passing fault: ask again
        Fail,  // no retry can mend it: the task fails
    };
    Kind kind = Kind::Use;
    ReplyIdentity identity;
    DownloadFailure failure = DownloadFailure::None;
    std::string reason;
};

// `known` is the identity the first reply set; nothing when this is the first reply.
ReplyVerdict judgeReply(const ReplyFacts &reply, const RequestedRange &asked, const std::optional<ReplyIdentity> &known);
