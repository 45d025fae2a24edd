#pragma once
// The few socket calls the fault server makes: POSIX sockets on Linux, Winsock on Windows.

#include <QtGlobal>

using SocketHandle = qintptr;
inline constexpr SocketHandle kNoSocket = -1;

// A socket listening on an ephemeral loopback port, or kNoSocket.
SocketHandle listenOnLoopback(quint16 *port);
SocketHandle acceptConnection(SocketHandle listener); // kNoSocket when none came
// True when the socket has something to read (or was closed) within `milliseconds`.
bool waitReadable(SocketHandle socket, int milliseconds);
qint64 receiveSome(SocketHandle socket, char *buffer, qint64 size); // <= 0: closed or failed
qint64 sendSome(SocketHandle socket, const char *data, qint64 size); // <= 0: failed; never a signal
void shutdownSending(SocketHandle socket);
void shutdownBoth(SocketHandle socket);
void closeSocket(SocketHandle socket);
