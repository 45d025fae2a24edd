#include "testsocket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

SocketHandle listenOnLoopback(quint16 *port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return kNoSocket;
    const int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 || ::listen(fd, 64) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
        ::close(fd);
        return kNoSocket;
    }
    *port = ntohs(address.sin_port);
    return fd;
}

SocketHandle acceptConnection(SocketHandle listener)
{
    const int client = ::accept4(int(listener), nullptr, nullptr, SOCK_CLOEXEC);
    return client < 0 ? kNoSocket : client;
}

bool waitReadable(SocketHandle socket, int milliseconds)
{
    pollfd waiting{int(socket), POLLIN, 0};
    return ::poll(&waiting, 1, milliseconds) > 0;
}

qint64 receiveSome(SocketHandle socket, char *buffer, qint64 size)
{
    return ::recv(int(socket), buffer, size_t(size), 0);
}

qint64 sendSome(SocketHandle socket, const char *data, qint64 size)
{
    return ::send(int(socket), data, size_t(size), MSG_NOSIGNAL);
}

void shutdownSending(SocketHandle socket) { ::shutdown(int(socket), SHUT_WR); }

void shutdownBoth(SocketHandle socket) { ::shutdown(int(socket), SHUT_RDWR); }

void closeSocket(SocketHandle socket) { ::close(int(socket)); }
