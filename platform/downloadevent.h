#pragma once
// What the downloader tells a task's event routine: the events, their numbers and replies, and how a
// task ended.

#include "platform/downloadrequest.h"

#include <cstdint>
#include <string>

namespace download {

enum EventNumber : int {
    AskPartialFile = 2,      // FTP tasks with flag 16: the reply becomes the task's flags
    TotalSize = 3,           // first data arrived: value = total size (0 unknown), path = file written
    TaskEnded = 4,           // value = total size, or bytes received when stopped; outcome + failure
    ConnectionStarted = 5,
    FirstSegment = 6,        // value = position, extra = segment end (exclusive)
    SegmentTakenOver = 7,    // a finished connection took over part of another segment
    ConnectionFinished = 8,  // value = position reached
    BytesReceived = 16,      // value = number of bytes
    BytesSent = 17,
    FileExists = 18,         // source = size of the existing file, value = total size
};

enum FileExistsReply : int { FindFreeName = 0, GiveUp = 1, PathChanged = 2 };

// Numbered names tried before a download whose file name is taken gives up.
inline constexpr int kMaxNumberedNames = 99;

} // namespace download

enum class DownloadOutcome {
    None,     // every event but 4
    Complete, // every byte arrived, checked, and the file stands under its final name
    Failed,   // `failure` says why; nothing stands under the final name
    Stopped,  // the task was stopped or destroyed
};

// Why a task failed; the event's `reason` adds the technical detail (a status, the transfer
// library's words, the system's error).
enum class DownloadFailure {
    None,
    NoLocalFile,      // the request names no file to write
    LocalFileTaken,   // the file exists and no other name was free or allowed
    CannotCreate,     // the folder refused the new file
    CannotWrite,      // writing failed (a full disk)
    CannotPlace,      // the finished file could not be given its name
    NoConnection,     // the server could not be reached, or the transfer broke off and retries failed
    ServerStatus,     // the server answered with an error status
    RangeRefused,     // the server answered a range request with something else
    FileChanged,      // the file changed on the server during the download
    Stalled,          // no data for longer than the receive time-out
    TooSlow,          // the speed stayed below the floor
    SizeUnknown,      // the server never stated the size, so the file cannot be known to be whole
    EmptyFile,        // the file on the server is empty
    Incomplete,       // the transfer ended before the whole file had arrived
    SignatureMissing, // the signature could not be fetched
    SignatureInvalid, // the signature does not match the file, or the key cannot be read
};

struct DownloadEvent {
    int number = 0;
    std::int64_t source = 0; // 0 the task, 1.. a connection; event 18: size of the existing file
    std::int64_t value = 0;
    std::int64_t extra = 0;
    std::string path;        // event 3 and 4: the local path actually written
    DownloadOutcome outcome = DownloadOutcome::None;
    DownloadFailure failure = DownloadFailure::None;
    std::string reason;      // event 4 when failed: the detail, in the words of its source
    DownloadRequest *task = nullptr; // the downloader's copy; with reply 2 to event 18 its localFile is used
};
