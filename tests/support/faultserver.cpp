#include "faultserver.h"

#include <chrono>

namespace {

constexpr qint64 kExtraLength = 4096;
constexpr qint64 kWrongRangeShift = 100;
constexpr qint64 kTrickleChunk = 8 * 1024;
constexpr int kTrickleMs = 50;
constexpr int kOneByteEveryMs = 500;

// FIRST and LAST (-1 when open) of a request's "Range: bytes=FIRST-LAST" header. Read by hand:
// QRegularExpression's JIT stack crashes at thread exit in a static MinGW build, and each request is
// served on a thread of its own.
std::optional<std::pair<qint64, qint64>> requestedRange(const QByteArray &head)
{
    const QByteArray lower = head.toLower();
    const qsizetype header = lower.indexOf("\r\nrange:");
    if (header < 0)
        return std::nullopt;
    qsizetype at = header + 8;
    while (at < lower.size() && lower[at] == ' ')
        ++at;
    if (lower.mid(at, 6) != "bytes=")
        return std::nullopt;
    at += 6;
    const QByteArray range = lower.mid(at, lower.indexOf("\r\n", at) - at);
    const qsizetype dash = range.indexOf('-');
    bool firstOk = false, lastOk = true;
    const qint64 first = range.left(dash).toLongLong(&firstOk);
    const QByteArray lastText = range.mid(dash + 1);
    const qint64 last = lastText.isEmpty() ? -1 : lastText.toLongLong(&lastOk);
    if (dash <= 0 || !firstOk || !lastOk)
        return std::nullopt;
    return std::pair{first, last};
}

QByteArray changedContent(const QByteArray &body)
{
    QByteArray changed = body;
    for (char &c : changed)
        c = char(~c);
    return changed;
}

} // namespace

FaultServer::FaultServer(QByteArray body, Fault fault, bool ranges)
    : m_body(std::move(body)), m_fault(fault), m_ranges(ranges)
{
}

FaultServer::FaultServer(RawReply reply) : m_fault(Fault::None), m_ranges(false), m_rawReply(std::move(reply.bytes))
{
}

FaultServer::~FaultServer() { stop(); }

quint16 FaultServer::closedPort()
{
    quint16 port = 0;
    const SocketHandle socket = listenOnLoopback(&port);
    if (socket != kNoSocket)
        closeSocket(socket);
    return port;
}

bool FaultServer::start()
{
    m_listener = listenOnLoopback(&m_port);
    if (m_listener == kNoSocket)
        return false;
    m_acceptor = std::thread([this] { acceptLoop(); });
    return true;
}

void FaultServer::stop()
{
    if (m_stopping.exchange(true))
        return;
    if (m_listener != kNoSocket)
        shutdownBoth(m_listener);
    if (m_acceptor.joinable())
        m_acceptor.join();
    std::vector<std::thread> workers;
    {
        std::lock_guard lock(m_mutex);
        for (SocketHandle client : m_clients)
            shutdownBoth(client);
        workers.swap(m_workers);
    }
    for (std::thread &worker : workers)
        worker.join();
    // Sockets are closed only here, so that no descriptor number is reused while a worker runs.
    for (SocketHandle client : m_clients)
        closeSocket(client);
    if (m_listener != kNoSocket)
        closeSocket(m_listener);
}

QString FaultServer::baseAddress() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }

QString FaultServer::address(const QString &path) const { return baseAddress() + path; }

QList<QByteArray> FaultServer::requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

QByteArray FaultServer::lastRequest() const
{
    std::lock_guard lock(m_mutex);
    return m_requests.value(m_requests.size() - 1);
}

void FaultServer::acceptLoop()
{
    for (int index = 0;; ++index) {
        while (!waitReadable(m_listener, 50))
            if (m_stopping)
                return;
        if (m_stopping)
            return;
        const SocketHandle client = acceptConnection(m_listener);
        if (client == kNoSocket)
            continue;
        std::lock_guard lock(m_mutex);
        m_clients.push_back(client);
        m_workers.emplace_back([this, client, index] { serve(client, index); });
    }
}

bool FaultServer::sendAll(SocketHandle client, const QByteArray &data) const
{
    qint64 sent = 0;
    while (sent < data.size()) {
        const qint64 n = sendSome(client, data.constData() + sent, data.size() - sent);
        if (n <= 0)
            return false;
        sent += n;
    }
    return true;
}

void FaultServer::idleUntilClosed(SocketHandle client) const
{
    char scratch[512];
    while (!m_stopping) {
        if (waitReadable(client, 50) && receiveSome(client, scratch, sizeof scratch) <= 0)
            return;
    }
}

void FaultServer::serve(SocketHandle client, int /*connectionIndex*/)
{
    QByteArray head;
    char buffer[4096];
    while (!head.contains("\r\n\r\n") && head.size() < 65536) {
        const qint64 n = receiveSome(client, buffer, sizeof buffer);
        if (n <= 0)
            break;
        head.append(buffer, n);
    }
    int requestIndex;
    {
        std::lock_guard lock(m_mutex);
        requestIndex = int(m_requests.size());
        m_requests.append(head);
    }
    if (m_fault == Fault::Silent) {
        idleUntilClosed(client);
        return;
    }
    if (m_rawReply) {
        if (sendAll(client, *m_rawReply))
            shutdownSending(client);
        idleUntilClosed(client);
        return;
    }
    const bool changed = (m_fault == Fault::ChangingEtag || m_fault == Fault::ChangingLastModified
                          || m_fault == Fault::SilentlyChanging)
        && requestIndex > 0;
    const QByteArray body = changed ? changedContent(m_body) : m_body;
    if (m_fault == Fault::NoLength || m_fault == Fault::NoLengthCut) {
        const QByteArray sent = m_fault == Fault::NoLengthCut ? body.left(body.size() * 4 / 10) : body;
        sendAll(client, "HTTP/1.1 200 OK\r\nLast-Modified: Mon, 01 Jan 2024 10:00:00 GMT\r\nConnection: close\r\n\r\n" + sent);
        shutdownSending(client);
        idleUntilClosed(client);
        return;
    }

    QByteArray reply;
    if (m_fault == Fault::NotFound) {
        const QByteArray page = "<html>not found</html>";
        reply = "HTTP/1.1 404 Not Found\r\nContent-Length: " + QByteArray::number(page.size())
            + "\r\nConnection: close\r\n\r\n" + page;
        sendAll(client, reply);
        idleUntilClosed(client);
        return;
    }

    qint64 first = 0;
    qint64 last = body.size() - 1;
    bool partial = false;
    const std::optional<std::pair<qint64, qint64>> range = requestedRange(head);
    if (m_ranges && range) {
        partial = true;
        first = range->first;
        if (range->second >= 0)
            last = qMin(range->second, last);
        if (m_fault == Fault::WrongRange && requestIndex > 0)
            first = qMax<qint64>(0, first - kWrongRangeShift);
    }
    const QByteArray content = body.mid(first, last - first + 1);
    qint64 claimedLength = content.size();
    if (m_fault == Fault::LongContentLength)
        claimedLength += kExtraLength;

    reply = partial ? "HTTP/1.1 206 Partial Content\r\n" : "HTTP/1.1 200 OK\r\n";
    reply += "Content-Length: " + QByteArray::number(claimedLength) + "\r\n";
    if (partial)
        reply += "Content-Range: bytes " + QByteArray::number(first) + '-' + QByteArray::number(last) + '/'
            + QByteArray::number(body.size()) + "\r\n";
    if (m_ranges)
        reply += "Accept-Ranges: bytes\r\n";
    if (m_fault != Fault::ChangingLastModified && m_fault != Fault::SilentlyChanging)
        reply += QByteArray("ETag: \"") + (changed ? "v2" : "v1") + "\"\r\n";
    if (m_fault != Fault::SilentlyChanging)
        reply += QByteArray("Last-Modified: ") + (changed && m_fault == Fault::ChangingLastModified
                                                      ? "Tue, 02 Jan 2024 10:00:00 GMT"
                                                      : "Mon, 01 Jan 2024 10:00:00 GMT")
            + "\r\n";
    reply += "Connection: close\r\n\r\n";
    if (!sendAll(client, reply))
        return;

    if ((m_fault == Fault::CutFirstReply || m_fault == Fault::SilentlyChanging) && requestIndex == 0) {
        sendAll(client, content.left(body.size() / 10));
    } else if (m_fault == Fault::Stall) {
        sendAll(client, content.left(content.size() / 2));
        idleUntilClosed(client);
    } else if (m_fault == Fault::Trickle) {
        for (qint64 offset = 0; offset < content.size() && !m_stopping; ++offset) {
            if (!sendAll(client, content.mid(offset, 1)))
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(kOneByteEveryMs));
        }
    } else if (m_fault == Fault::SilentAfterHalf && first == 0) {
        sendAll(client, content.left(body.size() / 2));
        idleUntilClosed(client);
    } else if (m_fault == Fault::SlowStart && first == 0) {
        for (qint64 offset = 0; offset < content.size() && !m_stopping; offset += kTrickleChunk) {
            if (!sendAll(client, content.mid(offset, kTrickleChunk)))
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(kTrickleMs));
        }
    } else {
        sendAll(client, content);
    }
    shutdownSending(client);
    idleUntilClosed(client);
}
