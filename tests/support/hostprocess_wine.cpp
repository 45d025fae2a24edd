#include "hostprocess.h"

#include "hostprotocol.h"

#include <QDir>
#include <QFileInfo>
#include <QTcpSocket>

#include <optional>

#include <windows.h>

namespace {

constexpr int kAnswerTimeoutMs = 120000;

// One connection to the host helper; the helper ends the program it started for a connection when
// that connection closes.
class HelperConnection
{
public:
    bool open(QString &error)
    {
        const QList<QByteArray> address = qgetenv(hostprotocol::kAddressVariable).split(' ');
        if (address.size() != 2) {
            error = QStringLiteral("no host helper: run the Windows tests through ctest, which starts one "
                                   "(tests/wine/run-test.sh)");
            return false;
        }
        m_socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(address[0].toUInt()));
        if (!m_socket.waitForConnected(5000)) {
            error = QStringLiteral("the host helper does not answer: ") + m_socket.errorString();
            return false;
        }
        return ask({"hello", address[1]}, error).has_value();
    }

    // The answer's words after "ok"; nothing, with the reason, when the helper said "error" or went.
    std::optional<QList<QByteArray>> ask(const QList<QByteArray> &request, QString &error)
    {
        m_socket.write(hostprotocol::line(request));
        while (!m_socket.canReadLine()) {
            if (!m_socket.waitForReadyRead(kAnswerTimeoutMs)) {
                error = QStringLiteral("the host helper did not answer: ") + m_socket.errorString();
                return std::nullopt;
            }
        }
        QList<QByteArray> answer = hostprotocol::words(m_socket.readLine());
        if (answer.value(0) == "ok")
            return answer.mid(1);
        error = QString::fromUtf8(answer.value(1, "the host helper's answer is garbled"));
        return std::nullopt;
    }

    bool isOpen() const { return m_socket.state() == QAbstractSocket::ConnectedState; }

private:
    QTcpSocket m_socket;
};

// A question that needs no program of its own.
QByteArray askOnce(const QList<QByteArray> &request)
{
    HelperConnection connection;
    QString error;
    if (!connection.open(error))
        return {};
    return connection.ask(request, error).value_or(QList<QByteArray>{}).value(0);
}

} // namespace

struct HostProcess::Private {
    HelperConnection helper;
    QByteArray ask(const QList<QByteArray> &request)
    {
        QString error;
        return helper.isOpen() ? helper.ask(request, error).value_or(QList<QByteArray>{}).value(0) : QByteArray();
    }
};

HostProcess::HostProcess() : d(std::make_unique<Private>()) {}

HostProcess::~HostProcess() = default; // the helper kills the program when the connection closes

bool HostProcess::start(const QString &program, const QStringList &arguments)
{
    if (!d->helper.isOpen() && !d->helper.open(m_error))
        return false;
    QList<QByteArray> request{"start", program.toUtf8()};
    for (const QString &argument : arguments)
        request << argument.toUtf8();
    return d->helper.ask(request, m_error).has_value();
}

bool HostProcess::isRunning() { return d->ask({"running"}) == "1"; }

bool HostProcess::waitForFinished(int milliseconds) { return d->ask({"wait", QByteArray::number(milliseconds)}) == "1"; }

int HostProcess::exitCode() { return d->ask({"exit"}).toInt(); }

QByteArray HostProcess::readAll() { return d->ask({"output"}); }

void HostProcess::terminate() { d->ask({"terminate"}); }

void HostProcess::kill() { d->ask({"kill"}); }

void HostProcess::killDescendants() { d->ask({"descendants"}); }

bool runningUnderWine() { return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr; }

// Wine's own mapping between its drives and the host's folders.
QString hostPath(const QString &path)
{
    using ToUnix = char *(CDECL *)(const WCHAR *);
    static const auto toUnix =
        reinterpret_cast<ToUnix>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name"));
    if (!toUnix)
        return path;
    const std::wstring native = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()).toStdWString();
    char *unixPath = toUnix(native.c_str());
    if (!unixPath)
        return path;
    const QString result = QString::fromUtf8(unixPath);
    HeapFree(GetProcessHeap(), 0, unixPath);
    return result;
}

QString localPathOfHostFile(const QString &hostFile)
{
    using ToDos = WCHAR *(CDECL *)(const char *);
    static const auto toDos =
        reinterpret_cast<ToDos>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_dos_file_name"));
    if (!toDos)
        return hostFile;
    WCHAR *dosPath = toDos(hostFile.toUtf8().constData());
    if (!dosPath)
        return hostFile;
    const QString result = QDir::fromNativeSeparators(QString::fromWCharArray(dosPath));
    HeapFree(GetProcessHeap(), 0, dosPath);
    return result;
}

QString findHostProgram(const QString &name) { return QString::fromUtf8(askOnce({"find", name.toUtf8()})); }

bool hostUserIsRoot() { return askOnce({"root"}) == "1"; }
