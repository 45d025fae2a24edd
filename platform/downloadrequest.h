#pragma once
// The record a download is described by: twenty fields in a fixed order. The downloader copies it when
// a task is added; the update keeps its own record of this type (UpdateTask).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

struct DownloadEvent;

// A text field holds its own copy of a text (UTF-8) or no text at all; "empty text" and "no text"
// are different values (the proxy and the referer are absent at start, the address is empty).
using TaskText = std::optional<std::string>;
using MessageRoutine = std::function<void(const std::string &message)>;
// Receives the task's events; the reply steers the downloader where an event asks for one.
using EventRoutine = std::function<int(const DownloadEvent &event)>;

struct DownloadRequest {
    std::int32_t flags = 0;           // 4096 marks a download; 16 asks event 2 for FTP tasks
    TaskText address;                 // address of the file; its scheme selects the protocol
    TaskText localFile;               // full path of the file to write
    TaskText ftpUser;
    TaskText ftpPassword;
    std::int32_t connections = 0;     // connections fetching segments at once
    std::int32_t speedLimit = 0;      // bytes per second for the whole task, 0 = no bound
    std::int32_t connectTimeout = 0;  // ms
    std::int32_t sendTimeout = 0;     // ms
    std::int32_t receiveTimeout = 0;  // ms
    std::int32_t stopWait = 0;        // ms to wait for connections when stopped
    std::int32_t receiveBlock = 0;    // most bytes per receive (at most 20480)
    std::int32_t sendBlock = 0;       // bytes per send when uploading
    MessageRoutine messageRoutine;
    EventRoutine eventRoutine;
    TaskText uploadName;
    std::int32_t ftpTransferType = 0; // 1 binary, 2 text, 3 binary for the listed extensions
    TaskText binaryExtensions;        // ".exe|.rar|..." used by transfer type 3
    TaskText httpProxy;               // "host" or "host:port" (port 80 when none is given)
    TaskText referer;                 // derived from the address when absent
};

namespace download {

inline constexpr std::int32_t kDownloadFlag = 4096;
inline constexpr std::int32_t kAskPartialFileFlag = 16;
// The customary anonymous-FTP password, used when a request names none: an e-mail-like text of
// 17 characters.
inline constexpr const char kAnonymousPassword[] = "suichuan@loop.net";
static_assert(sizeof(kAnonymousPassword) - 1 == 17);

} // namespace download
