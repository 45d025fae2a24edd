// The host helper: starts Linux programs (nginx, vsftpd, mount, openssl) for a Windows test program
// that runs under Wine and cannot start them itself (hostprocess.h, hostprotocol.h). It prints the
// loopback port it listens on, answers only connections that give the token from
// SUICHUAN_HOST_HELPER_TOKEN, ends a connection's program when that connection closes, and ends
// itself, with every program it started, when its standard input closes.

#include "hostprocess.h"
#include "hostprotocol.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>

#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {

class Session : public QObject
{
public:
    Session(QTcpSocket *socket, QByteArray token) : QObject(socket), m_socket(socket), m_token(std::move(token))
    {
        connect(socket, &QTcpSocket::readyRead, this, &Session::readRequests);
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

private:
    void readRequests()
    {
        while (m_socket->canReadLine()) {
            const QList<QByteArray> request = hostprotocol::words(m_socket->readLine());
            m_socket->write(hostprotocol::line(answer(request)));
        }
    }

    QList<QByteArray> answer(const QList<QByteArray> &request)
    {
        const QByteArray verb = request.value(0);
        if (!m_greeted) {
            m_greeted = verb == "hello" && request.value(1) == m_token;
            if (m_greeted)
                return {"ok"};
            m_socket->disconnectFromHost();
            return {"error", "wrong token"};
        }
        if (verb == "find")
            return {"ok", findHostProgram(QString::fromUtf8(request.value(1))).toUtf8()};
        if (verb == "root")
            return {"ok", hostUserIsRoot() ? "1" : "0"};
        if (verb == "start") {
            QStringList arguments;
            for (const QByteArray &word : request.mid(2))
                arguments << QString::fromUtf8(word);
            m_process = std::make_unique<HostProcess>();
            if (m_process->start(QString::fromUtf8(request.value(1)), arguments))
                return {"ok"};
            return {"error", m_process->errorString().toUtf8()};
        }
        if (!m_process)
            return {"error", "no program was started"};
        if (verb == "running")
            return {"ok", m_process->isRunning() ? "1" : "0"};
        if (verb == "wait")
            return {"ok", m_process->waitForFinished(request.value(1).toInt()) ? "1" : "0"};
        if (verb == "exit")
            return {"ok", QByteArray::number(m_process->exitCode())};
        if (verb == "output")
            return {"ok", m_process->readAll()};
        if (verb == "terminate")
            m_process->terminate();
        else if (verb == "kill")
            m_process->kill();
        else if (verb == "descendants")
            m_process->killDescendants();
        else
            return {"error", "unknown request " + verb};
        return {"ok"};
    }

    QTcpSocket *m_socket;
    const QByteArray m_token;
    bool m_greeted = false;
    std::unique_ptr<HostProcess> m_process;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QByteArray token = qgetenv("SUICHUAN_HOST_HELPER_TOKEN");
    if (token.isEmpty()) {
        std::fprintf(stderr, "SUICHUAN_HOST_HELPER_TOKEN is not set\n");
        return 2;
    }
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0)) {
        std::fprintf(stderr, "cannot listen: %s\n", qPrintable(server.errorString()));
        return 1;
    }
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        while (QTcpSocket *socket = server.nextPendingConnection())
            new Session(socket, token);
    });
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char scratch[256];
        if (::read(STDIN_FILENO, scratch, sizeof scratch) <= 0)
            app.quit();
    });
    std::printf("%d\n", server.serverPort());
    std::fflush(stdout);
    return app.exec(); // the server's sockets, their sessions and programs go with it
}
