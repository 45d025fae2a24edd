#include "platform/downloadtask.h"

#include "platform/asciitext.h"
#include "platform/httpreply.h"
#include "platform/signature.h"
#include "platform/signaturefetch.h"

#include <curl/curl.h>

#include <algorithm>
#include <thread>

namespace {

// How often the task's thread looks at the speed (the floor).
constexpr auto kSpeedCheckEvery = std::chrono::seconds(1);

bool isFtpAddress(const std::string &address)
{
    const std::string scheme = address.substr(0, address.find(':'));
    return equalsAsciiNoCase(scheme, "ftp");
}

DownloadEvent makeEvent(int number, std::int64_t source, std::int64_t value = 0, std::int64_t extra = 0)
{
    DownloadEvent event;
    event.number = number;
    event.source = source;
    event.value = value;
    event.extra = extra;
    return event;
}

// A task slowed down on purpose below the floor would fail for keeping its own limit: the floor
// then lies well under the limit.
std::int64_t floorFor(const DownloaderOptions &options, std::int32_t speedLimit)
{
    if (speedLimit > 0)
        return std::min<std::int64_t>(options.speedFloorBytesPerSecond, speedLimit / 2);
    return options.speedFloorBytesPerSecond;
}

} // namespace

DownloadTask::DownloadTask(const DownloadRequest &request, const DownloaderOptions &options,
                           std::weak_ptr<DownloadSlot> slot)
    : m_request(request), m_options(options), m_slot(std::move(slot)),
      m_floor(floorFor(options, request.speedLimit), options.speedFloorWindow)
{
    m_request.flags |= download::kDownloadFlag;
    m_transfer.address = percentEncodedAddress(m_request.address.value_or(std::string()));
    m_transfer.ftp = isFtpAddress(m_transfer.address);
    m_transfer.proxy = m_request.httpProxy ? proxyAddress(*m_request.httpProxy) : std::string();
    m_transfer.connectTimeoutMs = timeoutOrDefault(m_request.connectTimeout);
    m_transfer.userAgent = m_options.userAgent;
    m_transfer.ftpUser = m_request.ftpUser.value_or(std::string());
    m_transfer.ftpPassword = m_request.ftpPassword.value_or(std::string());
    if (m_request.speedLimit > 0)
        m_limit.emplace(m_request.speedLimit);
}

void DownloadTask::start()
{
    std::thread([self = shared_from_this()] { self->run(); }).detach();
}

void DownloadTask::wakeEveryone()
{
    for (void *multi : m_wakers)
        curl_multi_wakeup(static_cast<CURLM *>(multi));
    m_wake.notify_all();
}

void DownloadTask::requestStop()
{
    m_stop.store(true);
    std::lock_guard lock(m_mutex);
    wakeEveryone();
}

void DownloadTask::pause(int milliseconds)
{
    std::unique_lock lock(m_mutex);
    m_wake.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return stopping(); });
}

void DownloadTask::post(int number, std::int64_t source, std::int64_t value, std::int64_t extra)
{
    m_pump.post(makeEvent(number, source, value, extra));
}

ReplyVerdict DownloadTask::admit(int connection, const ReplyFacts &reply, const RequestedRange &asked,
                                 std::optional<int> &segment)
{
    ReplyVerdict verdict = judgeReply(reply, asked, identity());
    if (verdict.kind == ReplyVerdict::Kind::Fail)
        fail(verdict.failure, verdict.reason);
    if (verdict.kind != ReplyVerdict::Kind::Plan)
        return verdict;

    const ReplyIdentity &planned = verdict.identity;
    const auto refuse = [&](DownloadFailure failure, const std::string &reason) {
        fail(failure, reason);
        return ReplyVerdict{ReplyVerdict::Kind::Fail, {}, failure, reason};
    };
    DownloadFailure failure = DownloadFailure::None;
    std::string reason;
    const std::optional<std::string> path = chooseLocalPath(m_request, m_transfer.ftp, planned.total, failure, reason);
    if (!path)
        return refuse(failure, reason);
    if (!m_file.create(*path, planned.total, reason))
        return refuse(DownloadFailure::CannotCreate, reason);

    std::vector<std::pair<int, int>> others; // segment, connection
    {
        std::lock_guard lock(m_mutex);
        m_identity = planned;
        m_segments.plan(planned.total, planned.inRanges, m_request.connections, connection);
        DownloadEvent sized = makeEvent(download::TotalSize, 0, std::max<std::int64_t>(planned.total, 0));
        sized.path = *path;
        m_pump.post(std::move(sized));
        post(download::FirstSegment, connection, 0, planned.total >= 0 ? m_segments.range(0).end : 0);
        // Owners are given here, under the lock, so that no finished connection takes a segment
        // whose connection is about to start.
        for (int i = 1; i < m_segments.count() && !stopping(); ++i) {
            const int id = m_nextConnection++;
            m_segments.setOwner(i, id);
            m_pump.connectionStarted();
            others.emplace_back(i, id);
        }
    }
    for (const auto &[other, id] : others)
        launchConnection(id, other);
    segment = 0;
    return verdict;
}

std::optional<ReplyIdentity> DownloadTask::identity() const
{
    std::lock_guard lock(m_mutex);
    return m_identity;
}

SegmentTable::Reservation DownloadTask::reserve(int segment, std::size_t length)
{
    std::lock_guard lock(m_mutex);
    return m_segments.reserve(segment, length);
}

void DownloadTask::received(int connection, std::size_t length)
{
    m_done.fetch_add(std::int64_t(length), std::memory_order_relaxed);
    post(download::BytesReceived, connection, std::int64_t(length));
    if (!m_limit)
        return;
    std::unique_lock lock(m_mutex);
    const PaceClock::time_point due = m_limit->due(PaceClock::now(), std::int64_t(length));
    m_wake.wait_until(lock, due, [this] { return stopping() || m_failure != DownloadFailure::None; });
}

SegmentTable::Range DownloadTask::remaining(int segment) const
{
    std::lock_guard lock(m_mutex);
    return m_segments.range(segment);
}

void DownloadTask::restart(int segment)
{
    std::lock_guard lock(m_mutex);
    m_done.fetch_sub(m_segments.restart(segment), std::memory_order_relaxed);
}

void DownloadTask::endUnboundedSegment(int segment)
{
    std::lock_guard lock(m_mutex);
    m_segments.endHere(segment);
}

std::optional<int> DownloadTask::takeOver(int connection)
{
    std::lock_guard lock(m_mutex);
    if (!m_identity || !m_identity->inRanges || stopping() || m_failure != DownloadFailure::None)
        return std::nullopt;
    const std::optional<int> segment = m_segments.takeOver(connection);
    if (segment) {
        const SegmentTable::Range range = m_segments.range(*segment);
        post(download::SegmentTakenOver, connection, range.position, range.end);
    }
    return segment;
}

void DownloadTask::abandon(std::optional<int> segment, DownloadFailure failure, const std::string &reason)
{
    std::lock_guard lock(m_mutex);
    if (segment)
        m_segments.abandon(*segment);
    m_lastError = failure;
    m_lastErrorReason = reason;
}

void DownloadTask::fail(DownloadFailure failure, const std::string &reason)
{
    std::lock_guard lock(m_mutex);
    if (m_failure == DownloadFailure::None) {
        m_failure = failure;
        m_failureReason = reason;
    }
    wakeEveryone(); // the other connections have nothing more to do
}

bool DownloadTask::failed() const
{
    std::lock_guard lock(m_mutex);
    return m_failure != DownloadFailure::None;
}

void DownloadTask::registerWaker(void *multi)
{
    std::lock_guard lock(m_mutex);
    m_wakers.push_back(multi);
}

void DownloadTask::unregisterWaker(void *multi)
{
    std::lock_guard lock(m_mutex);
    m_wakers.erase(std::remove(m_wakers.begin(), m_wakers.end(), multi), m_wakers.end());
}

void DownloadTask::launchConnection(int id, std::optional<int> segment)
{
    std::thread([self = shared_from_this(), id, segment] { runDownloadConnection(self, id, segment); }).detach();
}

void DownloadTask::checkSpeed()
{
    m_floor.note(PaceClock::now(), doneLength());
    if (m_floor.tooSlow() && !stopping())
        fail(DownloadFailure::TooSlow, "fewer than " + std::to_string(m_options.speedFloorBytesPerSecond)
                                           + " bytes a second for " + std::to_string(m_options.speedFloorWindow.count())
                                           + " s");
}

void DownloadTask::run()
{
    if (!m_options.publicKey.empty()) {
        transfer::Settings signature = m_transfer;
        signature.connectTimeoutMs = std::max(1000, m_request.connectTimeout);
        signature.totalTimeoutMs = std::max(1000, m_request.connectTimeout + m_request.sendTimeout + m_request.receiveTimeout);
        std::string reason;
        if (!fetchSignature(signature, m_signature, reason))
            fail(DownloadFailure::SignatureMissing, reason);
    }
    if (!failed()) {
        int id;
        {
            std::lock_guard lock(m_mutex);
            id = m_nextConnection++;
        }
        m_pump.connectionStarted();
        launchConnection(id, std::nullopt);
    }
    const auto deliver = [this](DownloadEvent &event) {
        event.task = &m_request;
        if (m_request.eventRoutine)
            m_request.eventRoutine(event);
    };
    m_pump.run(deliver, [this] { checkSpeed(); }, kSpeedCheckEvery);
    DownloadEvent ended = finish();
    if (const auto slot = m_slot.lock()) {
        std::lock_guard lock(slot->mutex);
        if (slot->task.get() == this)
            slot->task.reset();
    }
    deliver(ended);
}

DownloadEvent DownloadTask::finish()
{
    DownloadEvent ended = makeEvent(download::TaskEnded, 0);
    ended.path = m_file.finalPath();
    DownloadFailure failure;
    std::string reason;
    std::int64_t total = -1;
    {
        std::lock_guard lock(m_mutex);
        failure = m_failure;
        reason = m_failureReason;
        const auto unlessConnectionSaid = [&](DownloadFailure otherwise, const char *why) {
            failure = m_lastError != DownloadFailure::None ? m_lastError : otherwise;
            reason = m_lastError != DownloadFailure::None ? m_lastErrorReason : why;
        };
        if (m_identity)
            total = m_identity->total;
        if (failure == DownloadFailure::None && !stopping()) {
            if (!m_identity)
                unlessConnectionSaid(DownloadFailure::NoConnection, "the server sent no reply");
            else if (!m_segments.complete() || (total >= 0 && doneLength() != total))
                unlessConnectionSaid(DownloadFailure::Incomplete, "the file did not arrive whole");
            else if (total < 0 && doneLength() == 0) {
                failure = DownloadFailure::EmptyFile;
                reason = "the file on the server is empty";
            } else if (total < 0 && !m_identity->endMarked && m_options.publicKey.empty()) {
                failure = DownloadFailure::SizeUnknown;
                reason = "the server did not state the file's size";
            }
        }
    }

    if (stopping()) {
        m_file.discard();
        ended.outcome = DownloadOutcome::Stopped;
        ended.value = doneLength();
        ended.reason = "the download was stopped";
        return ended;
    }
    // A file whose end the server marked in no way is whole only if its signature says so.
    if (failure == DownloadFailure::None && !m_options.publicKey.empty()) {
        const auto key = signature::parsePublicKey(m_options.publicKey);
        const auto sig = signature::parseSignature(m_signature);
        // Ed25519 signs the message itself, not a digest of it: the whole file must be at hand.
        signature::Bytes content;
        if (!key)
            reason = "the program's public key cannot be read";
        else if (!sig)
            reason = "the signature has the wrong form";
        else if (!m_file.readAll(content))
            reason = "the downloaded file cannot be read";
        else
            signature::verify(content, *key, *sig, reason);
        if (!reason.empty())
            failure = DownloadFailure::SignatureInvalid;
    }
    if (failure == DownloadFailure::None)
        m_file.commit(failure, reason);
    else
        m_file.discard();
    ended.outcome = failure == DownloadFailure::None ? DownloadOutcome::Complete : DownloadOutcome::Failed;
    ended.failure = failure;
    ended.reason = reason;
    ended.value = failure == DownloadFailure::None ? doneLength() : std::max<std::int64_t>(total, 0);
    return ended;
}
