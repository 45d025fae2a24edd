#include "testsocket.h"

#include <winsock2.h>

namespace {
// Winsock must be started before the first socket; Qt does it only for its own sockets.
void startWinsock()
{
    static const bool started = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    Q_UNUSED(started);
}
SOCKET native(SocketHandle socket) { return SOCKET(socket); }
} // namespace

SocketHandle listenOnLoopback(quint16 *port)
{
    startWinsock();
    const SOCKET fd = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (fd == INVALID_SOCKET)
        return kNoSocket;
    // Unlike SO_REUSEADDR on Linux, Winsock's lets a second socket take the port: keep it exclusive.
    const BOOL yes = TRUE;
    ::setsockopt(fd, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char *>(&yes), sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    int length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 || ::listen(fd, 64) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
        ::closesocket(fd);
        return kNoSocket;
    }
    *port = ntohs(address.sin_port);
    return SocketHandle(fd);
}

SocketHandle acceptConnection(SocketHandle listener)
{
    const SOCKET client = ::accept(native(listener), nullptr, nullptr);
    return client == INVALID_SOCKET ? kNoSocket : SocketHandle(client);
}

bool waitReadable(SocketHandle socket, int milliseconds)
{
    WSAPOLLFD waiting{native(socket), POLLRDNORM, 0};
    return ::WSAPoll(&waiting, 1, milliseconds) > 0;
}

qint64 receiveSome(SocketHandle socket, char *buffer, qint64 size)
{
    return ::recv(native(socket), buffer, int(size), 0);
}

qint64 sendSome(SocketHandle socket, const char *data, qint64 size)
{
    return ::send(native(socket), data, int(size), 0);
}

void shutdownSending(SocketHandle socket) { ::shutdown(native(socket), SD_SEND); }

void shutdownBoth(SocketHandle socket) { ::shutdown(native(socket), SD_BOTH); }

void closeSocket(SocketHandle socket) { ::closesocket(native(socket)); }
