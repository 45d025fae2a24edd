#include "ftpserver.h"

#include "serverprocess.h"

#include <QDir>
#include <QFile>

namespace {

// Runs in the foreground, on loopback only, without the sandbox and namespaces a container may
// refuse. Anonymous passwords are checked against a list; ASCII downloads are really converted.
constexpr char kConfigTemplate[] = R"(listen=YES
listen_ipv6=NO
listen_address=127.0.0.1
listen_port=%1
background=NO
anonymous_enable=YES
local_enable=NO
write_enable=NO
anon_root=%2
secure_email_list_enable=YES
email_password_file=%3/passwords
pasv_enable=YES
pasv_address=127.0.0.1
port_enable=NO
secure_chroot_dir=%3/empty
ascii_download_enable=YES
xferlog_enable=YES
xferlog_std_format=NO
log_ftp_protocol=YES
vsftpd_log_file=%3/vsftpd.log
seccomp_sandbox=NO
isolate=NO
isolate_network=NO
anon_max_rate=%4
)";

} // namespace

FtpServer::FtpServer(QString root, QString password) : m_root(std::move(root)), m_password(std::move(password)) {}

FtpServer::~FtpServer() { stop(); }

QString FtpServer::executable()
{
    return findHostProgram(QStringLiteral("vsftpd"));
}

QString FtpServer::baseAddress() const { return QStringLiteral("ftp://127.0.0.1:%1").arg(m_port); }

QString FtpServer::log() const
{
    QFile file(m_prefix.filePath(QStringLiteral("vsftpd.log")));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

bool FtpServer::start()
{
    const QString vsftpd = executable();
    if (vsftpd.isEmpty()) {
        m_error = QStringLiteral("vsftpd is not installed");
        return false;
    }
    if (!hostUserIsRoot()) {
        m_error = QStringLiteral("vsftpd must be started as root");
        return false;
    }
    if (!m_prefix.isValid() || !QDir(m_prefix.path()).mkpath(QStringLiteral("empty"))) {
        m_error = QStringLiteral("no temporary folder for vsftpd");
        return false;
    }
    // The server reads the files as its unprivileged user once a login has been accepted.
    const HostRun readable = runHostProgram(QStringLiteral("chmod"), {QStringLiteral("go+rx"), hostPath(m_root)});
    if (!readable.ok()) {
        m_error = QStringLiteral("the served folder cannot be made readable: ") + readable.output;
        return false;
    }
    QFile passwords(m_prefix.filePath(QStringLiteral("passwords")));
    if (!passwords.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        m_error = passwords.errorString();
        return false;
    }
    passwords.write(m_password.toUtf8() + '\n');
    passwords.close();

    const auto configure = [this](quint16 port, QString &error) -> QStringList {
        QFile conf(m_prefix.filePath(QStringLiteral("vsftpd.conf")));
        if (!conf.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            error = conf.errorString();
            return {};
        }
        // vsftpd runs on the host: it is given the host's names of the files.
        conf.write(QString::fromLatin1(kConfigTemplate)
                       .arg(port)
                       .arg(hostPath(m_root), hostPath(m_prefix.path()))
                       .arg(m_maxRate)
                       .toUtf8());
        conf.close();
        return {hostPath(conf.fileName())};
    };
    return startServerOnFreePort(m_process, vsftpd, configure, m_port, m_error);
}

void FtpServer::cutSessions()
{
    // Each session is a child of the listener, with children of its own.
    m_process.killDescendants();
}

void FtpServer::stop()
{
    stopServer(m_process);
}
