// One connection of a download task: its own libcurl handle on its own thread, fetching its segment
// with ranged requests, and letting the task judge every reply before a byte of it is used.

#include "platform/asciitext.h"
#include "platform/downloadtask.h"
#include "platform/httpreply.h"
#include "platform/transfersetup.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kMaxRetries = 3;           // further attempts of a connection whose request failed
constexpr int kRetryPauseMs = 200;       // times the attempt number
constexpr long kBufferCeiling = 20480;   // the most a receive may take
constexpr long kBufferFloor = 1024;      // the least libcurl accepts
constexpr int kPollMs = 100;
// Received blocks are gathered up to this many bytes before they are written: a few large writes
// cost far less than one per block, and the connections then seldom queue for the file.
constexpr std::size_t kWriteGather = 512 * 1024;

enum class Verdict { Done, Retry, Fatal, Stopped };

// Faults of an FTP server that no retry mends: the login was refused, or the file is not there.
bool resultIsFinal(CURLcode result)
{
    return result == CURLE_LOGIN_DENIED || result == CURLE_REMOTE_ACCESS_DENIED || result == CURLE_REMOTE_FILE_NOT_FOUND;
}

// What a failed transfer tells the user, once the retries are spent.
DownloadFailure failureOf(CURLcode result)
{
    switch (result) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
    case CURLE_LOGIN_DENIED:
    case CURLE_REMOTE_ACCESS_DENIED:
    case CURLE_REMOTE_FILE_NOT_FOUND:
        return DownloadFailure::NoConnection;
    case CURLE_OPERATION_TIMEDOUT:
        return DownloadFailure::Stalled;
    default:
        return DownloadFailure::Incomplete;
    }
}

// Whether the list ".exe|.rar|..." holds `extension` anywhere in it, as the list has always been
// read (".ex" counts, being part of ".exe"); capitals count as small letters, so that "A.ZIP" is not
// fetched as text, which would damage it.
bool listsExtension(const std::string &list, const std::string &extension)
{
    return asciiLowered(list).find(asciiLowered(extension)) != std::string::npos;
}

bool binaryTransfer(const DownloadRequest &task, const std::string &address)
{
    switch (task.ftpTransferType) {
    case 2:
        return false;
    case 3: {
        const std::string path = address.substr(0, address.find_first_of("?#"));
        const std::size_t slash = path.rfind('/');
        const std::size_t dot = path.rfind('.');
        if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
            return false;
        return listsExtension(task.binaryExtensions.value_or(std::string()), path.substr(dot));
    }
    default:
        return true;
    }
}

class Connection
{
public:
    Connection(std::shared_ptr<DownloadTask> task, int id, std::optional<int> segment)
        : m_task(std::move(task)), m_id(id), m_segment(segment)
    {
    }

    void run()
    {
        m_task->post(download::ConnectionStarted, m_id);
        m_easy = curl_easy_init();
        m_multi = curl_multi_init();
        if (m_easy && m_multi) {
            m_gathered.reserve(kWriteGather);
            m_task->registerWaker(m_multi);
            configure();
            if (m_segment) {
                const SegmentTable::Range range = m_task->remaining(*m_segment);
                m_task->post(download::FirstSegment, m_id, range.position, range.end);
            }
            work();
            m_task->unregisterWaker(m_multi);
        } else {
            m_task->abandon(m_segment, DownloadFailure::NoConnection, "no transfer handle");
        }
        const std::int64_t reached = m_segment ? m_task->remaining(*m_segment).position : 0;
        m_task->post(download::ConnectionFinished, m_id, reached);
        if (m_multi)
            curl_multi_cleanup(m_multi);
        if (m_easy)
            curl_easy_cleanup(m_easy);
        m_task->connectionEnded();
    }

private:
    void work()
    {
        int failures = 0;
        while (!m_task->stopping() && !m_task->failed()) {
            const Verdict verdict = transfer();
            if (verdict == Verdict::Stopped || verdict == Verdict::Fatal)
                return;
            if (verdict == Verdict::Done) {
                failures = 0;
                const std::optional<int> next = m_task->takeOver(m_id);
                if (!next)
                    return;
                m_segment = next;
                continue;
            }
            if (++failures > kMaxRetries) {
                m_task->abandon(m_segment, m_failure, m_reason);
                return;
            }
            m_task->pause(kRetryPauseMs * failures);
        }
    }

    void configure()
    {
        const DownloadRequest &task = m_task->request();
        transfer::configure(m_easy, m_task->transferSettings());
        const std::string referer = task.referer ? *task.referer : derivedReferer(task.address.value_or(std::string()));
        curl_easy_setopt(m_easy, CURLOPT_REFERER, referer.c_str());
        const long block = task.receiveBlock > 0 ? long(task.receiveBlock) : kBufferCeiling;
        curl_easy_setopt(m_easy, CURLOPT_BUFFERSIZE, std::clamp(block, kBufferFloor, kBufferCeiling));
        curl_easy_setopt(m_easy, CURLOPT_HEADERFUNCTION, &Connection::headerCallback);
        curl_easy_setopt(m_easy, CURLOPT_HEADERDATA, this);
        curl_easy_setopt(m_easy, CURLOPT_WRITEFUNCTION, &Connection::writeCallback);
        curl_easy_setopt(m_easy, CURLOPT_WRITEDATA, this);
        if (m_task->transferSettings().ftp) {
            curl_easy_setopt(m_easy, CURLOPT_FILETIME, 1L); // MDTM: tells a replaced file on a retry
            curl_easy_setopt(m_easy, CURLOPT_TRANSFERTEXT, binaryTransfer(task, task.address.value_or(std::string())) ? 0L : 1L);
        }
    }

    // One request for what the segment still lacks (or, first, for the whole file).
    Verdict transfer()
    {
        m_checked = false;
        m_reachedEnd = false;
        m_verdict.reset();
        m_reason.clear();
        m_reply = ReplyFacts{};
        m_reply.ftp = m_task->transferSettings().ftp;
        m_anyByte = false;

        std::string range;
        m_asked = RequestedRange{};
        const std::optional<ReplyIdentity> known = m_task->identity();
        if (!m_segment) {
            if (!m_reply.ftp) {
                range = "0-";
                m_asked = {true, 0, -1};
            }
        } else if (!known || !known->inRanges) {
            m_task->restart(*m_segment); // without ranges a retry fetches the whole file again
        } else {
            const SegmentTable::Range left = m_task->remaining(*m_segment);
            if (left.position >= left.end)
                return Verdict::Done;
            m_asked = {true, left.position, left.end - 1};
            range = std::to_string(left.position) + '-' + std::to_string(left.end - 1);
        }
        curl_easy_setopt(m_easy, CURLOPT_RANGE, range.empty() ? nullptr : range.c_str());

        const DownloadRequest &task = m_task->request();
        const auto firstByteLimit = std::chrono::milliseconds(timeoutOrDefault(task.connectTimeout)
                                                              + timeoutOrDefault(task.sendTimeout)
                                                              + timeoutOrDefault(task.receiveTimeout));
        const auto silenceLimit = std::chrono::milliseconds(timeoutOrDefault(task.receiveTimeout));
        const Clock::time_point started = Clock::now();
        m_lastActivity = started;

        curl_multi_add_handle(m_multi, m_easy);
        bool stopped = false;
        for (;;) {
            int running = 0;
            curl_multi_perform(m_multi, &running);
            if (running == 0 || m_reachedEnd)
                break;
            if (m_task->stopping() || m_task->failed()) {
                stopped = true;
                break;
            }
            const Clock::time_point now = Clock::now();
            if (m_anyByte ? now - m_lastActivity > silenceLimit : now - started > firstByteLimit) {
                retry(DownloadFailure::Stalled, "no data for " + std::to_string(silenceLimit.count()) + " ms");
                break;
            }
            curl_multi_poll(m_multi, nullptr, 0, kPollMs, nullptr);
        }
        CURLcode result = CURLE_OK;
        bool finished = false;
        int queued = 0;
        while (CURLMsg *message = curl_multi_info_read(m_multi, &queued)) {
            if (message->msg == CURLMSG_DONE) {
                result = message->data.result;
                finished = true;
            }
        }
        curl_multi_remove_handle(m_multi, m_easy);
        if (!flush())
            return Verdict::Fatal;

        if (stopped)
            return Verdict::Stopped;
        if (m_verdict)
            return *m_verdict;
        if (m_reachedEnd)
            return Verdict::Done;
        if (!finished)
            return Verdict::Stopped;
        if (result != CURLE_OK) {
            const std::string words = curl_easy_strerror(result);
            if (resultIsFinal(result))
                return fatal(failureOf(result), words);
            retry(failureOf(result), words);
            return Verdict::Retry;
        }
        // An empty body never reached the write callback: judge the reply now.
        if (!m_checked) {
            m_checked = true;
            if (!admitReply())
                return m_verdict.value_or(Verdict::Retry);
        }
        const SegmentTable::Range left = m_task->remaining(*m_segment);
        if (left.end == SegmentTable::kUnbounded) {
            m_task->endUnboundedSegment(*m_segment);
            return Verdict::Done;
        }
        if (left.position >= left.end)
            return Verdict::Done;
        retry(DownloadFailure::Incomplete, "the reply ended before the end of its range");
        return Verdict::Retry;
    }

    Verdict fatal(DownloadFailure failure, const std::string &reason)
    {
        m_task->fail(failure, reason);
        m_verdict = Verdict::Fatal;
        return Verdict::Fatal;
    }

    void retry(DownloadFailure failure, const std::string &reason)
    {
        m_failure = failure;
        m_reason = reason;
        m_verdict = Verdict::Retry;
    }

    // Hands the reply's facts to the task, which decides whether its bytes may be used.
    bool admitReply()
    {
        curl_off_t length = -1;
        curl_easy_getinfo(m_easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        m_reply.contentLength = std::int64_t(length);
        if (m_reply.ftp) {
            curl_off_t modified = -1;
            curl_easy_getinfo(m_easy, CURLINFO_FILETIME_T, &modified);
            m_reply.lastModified = modified >= 0 ? std::to_string(modified) : std::string();
        } else {
            curl_easy_getinfo(m_easy, CURLINFO_RESPONSE_CODE, &m_reply.status);
        }
        const ReplyVerdict verdict = m_task->admit(m_id, m_reply, m_asked, m_segment);
        switch (verdict.kind) {
        case ReplyVerdict::Kind::Plan:
        case ReplyVerdict::Kind::Use: {
            const std::optional<ReplyIdentity> known = m_task->identity();
            const std::int64_t total = known && known->total >= 0 ? known->total : SegmentTable::kUnbounded;
            m_replyEnd = m_asked.ranged && m_asked.last >= 0 ? m_asked.last + 1 : total;
            return true;
        }
        case ReplyVerdict::Kind::Retry:
            retry(verdict.failure, verdict.reason);
            return false;
        case ReplyVerdict::Kind::Fail:
            m_verdict = Verdict::Fatal;
            return false;
        }
        return false;
    }

    std::size_t onBody(const char *data, std::size_t length)
    {
        m_anyByte = true;
        m_lastActivity = Clock::now();
        if (!m_checked) {
            m_checked = true;
            if (!admitReply())
                return 0;
        }
        const SegmentTable::Reservation reserved = m_task->reserve(*m_segment, length);
        if (reserved.allowed > 0) {
            if (!gather(data, reserved.allowed, reserved.offset))
                return 0;
            m_task->received(m_id, reserved.allowed);
            m_lastActivity = Clock::now(); // a wait for the speed limit is no silence of the server
        }
        if (reserved.allowed < length) {
            // The segment is done (or a finished connection took over the rest of it): stop here.
            m_reachedEnd = true;
            return reserved.allowed;
        }
        // The segment is whole while its reply goes on (the first reply runs to the file's end, and a
        // segment split by a takeover ends before its reply): the transfer ends now rather than when
        // the next bytes come, which a rate-limiting server may hold back for tens of milliseconds.
        if (reserved.filled && reserved.offset + std::int64_t(reserved.allowed) < m_replyEnd)
            m_reachedEnd = true;
        return length;
    }

    // Keeps the bytes for `offset` until they join up with no more room; then writes what was gathered.
    bool gather(const char *data, std::size_t length, std::int64_t offset)
    {
        const bool adjoins = offset == m_gatheredOffset + std::int64_t(m_gathered.size());
        if ((!adjoins || m_gathered.size() + length > kWriteGather) && !flush())
            return false;
        if (m_gathered.empty())
            m_gatheredOffset = offset;
        m_gathered.insert(m_gathered.end(), data, data + length);
        return true;
    }

    // Writes what was gathered; a failed write ends the task.
    bool flush()
    {
        if (m_gathered.empty())
            return true;
        const bool written = m_task->write(m_gathered.data(), m_gathered.size(), m_gatheredOffset);
        m_gathered.clear();
        if (!written) {
            fatal(DownloadFailure::CannotWrite, "the downloaded file could not be written");
            return false;
        }
        return true;
    }

    void onHeader(std::string_view line)
    {
        m_anyByte = true;
        m_lastActivity = Clock::now();
        if (line.substr(0, 5) == "HTTP/") { // a new reply (after a redirect): forget the last one
            m_reply.contentRange.clear();
            m_reply.etag.clear();
            m_reply.lastModified.clear();
            m_reply.chunked = false;
            return;
        }
        std::string name, value;
        if (!splitHeaderLine(line, name, value))
            return;
        if (name == "content-range")
            m_reply.contentRange = value;
        else if (name == "etag")
            m_reply.etag = value;
        else if (name == "last-modified")
            m_reply.lastModified = value;
        else if (name == "transfer-encoding")
            m_reply.chunked = value.find("chunked") != std::string::npos;
    }

    static std::size_t writeCallback(char *data, std::size_t size, std::size_t count, void *self)
    {
        return static_cast<Connection *>(self)->onBody(data, size * count);
    }
    static std::size_t headerCallback(char *data, std::size_t size, std::size_t count, void *self)
    {
        static_cast<Connection *>(self)->onHeader(std::string_view(data, size * count));
        return size * count;
    }

    std::shared_ptr<DownloadTask> m_task;
    const int m_id;
    std::optional<int> m_segment;
    CURL *m_easy = nullptr;
    CURLM *m_multi = nullptr;

    // The request under way and what its reply said so far.
    RequestedRange m_asked;
    std::int64_t m_replyEnd = 0; // one past the reply's last byte, once it is admitted
    ReplyFacts m_reply;
    bool m_checked = false;
    bool m_reachedEnd = false;
    bool m_anyByte = false;
    Clock::time_point m_lastActivity;
    std::optional<Verdict> m_verdict;
    DownloadFailure m_failure = DownloadFailure::None; // why the last attempt failed
    std::string m_reason;

    // Received bytes not yet written, for the file from m_gatheredOffset on.
    std::vector<char> m_gathered;
    std::int64_t m_gatheredOffset = 0;
};

} // namespace

void runDownloadConnection(std::shared_ptr<DownloadTask> task, int id, std::optional<int> segment)
{
    Connection(std::move(task), id, segment).run();
}
