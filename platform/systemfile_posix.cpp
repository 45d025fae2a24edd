#include "platform/systemfile.h"

#include "platform/filenames_posix.h"

#include <QRandomGenerator>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

constexpr std::array<std::pair<int, FileFault>, 16> kErrnoFaults{{
    {ENOENT, FileFault::NotFound},
    {EISDIR, FileFault::IsFolder},
    {ENXIO, FileFault::NotRegular}, // a socket, or a device without its driver
    {ENAMETOOLONG, FileFault::NameTooLong},
    {ENOTDIR, FileFault::PathThroughFile},
    {EACCES, FileFault::PermissionDenied},
    {EPERM, FileFault::PermissionDenied},
    {EROFS, FileFault::ReadOnlyDisk},
    {ENOSPC, FileFault::NoSpace},
    {EDQUOT, FileFault::QuotaExceeded},
    {EIO, FileFault::IoError},
    {EFBIG, FileFault::FileSystemLimit},
    {EMFILE, FileFault::TooManyOpenFiles},
    {ENFILE, FileFault::TooManyOpenFiles},
    {ETXTBSY, FileFault::Busy},
    {EBUSY, FileFault::Busy},
}};

// The file systems whose files the kernel makes up as they are read (/proc, /sys and their kind):
// they report no size, and reading one may wait for ever (/proc/kmsg) or take something away.
constexpr std::array<decltype(statfs::f_type), 10> kKernelFileSystems{
    PROC_SUPER_MAGIC, SYSFS_MAGIC,        DEBUGFS_MAGIC,       TRACEFS_MAGIC,  SECURITYFS_MAGIC,
    BPF_FS_MAGIC,     CGROUP_SUPER_MAGIC, CGROUP2_SUPER_MAGIC, EFIVARFS_MAGIC, PSTOREFS_MAGIC,
};

// One code for a name too long and for a path too long as a whole: told apart by the names.
bool hasOverlongName(QByteArrayView path)
{
    for (qsizetype start = 0; start <= path.size();) {
        const qsizetype slash = path.indexOf('/', start);
        const qsizetype end = slash < 0 ? path.size() : slash;
        if (end - start > NAME_MAX)
            return true;
        start = end + 1;
    }
    return false;
}

FileFailure systemFailure(int code, QByteArrayView path = {})
{
    FileFailure failure{FileFault::Other, code, QString::fromLocal8Bit(std::strerror(code))};
    for (const auto &[known, fault] : kErrnoFaults) {
        if (known == code)
            failure.fault = fault;
    }
    if (code == ENAMETOOLONG && !path.isEmpty() && !hasOverlongName(path))
        failure.fault = FileFault::PathTooLong;
    return failure;
}

bool isKernelFile(const struct statfs &system)
{
    return std::find(kKernelFileSystems.begin(), kKernelFileSystems.end(), system.f_type) != kKernelFileSystems.end();
}

// Refuses whatever is not a regular file, saying what it is.
FileFailure notRegular(mode_t mode)
{
    if (S_ISREG(mode))
        return {};
    if (S_ISDIR(mode))
        return {FileFault::IsFolder, 0, {}};
    if (S_ISFIFO(mode))
        return {FileFault::IsPipe, 0, {}};
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return {FileFault::IsDevice, 0, {}};
    return {FileFault::NotRegular, 0, {}};
}

bool writeAll(int fd, const char *data, qint64 size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(std::min<qint64>(size, qint64(1) << 30)));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

// A new file beside `target` that nobody else has, made with `mode` (less the umask).
int createBeside(const QByteArray &target, mode_t mode, QByteArray &name)
{
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = target + '.';
        for (int i = 0; i < 6; ++i)
            name += kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters - 1))];
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// The folder's entry of the renamed file reaches the disk only when the folder itself is synced. Some
// file systems cannot sync a folder; the file is in place all the same.
void syncFolderOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

FileFailure systemFileFailure(long code, const QString &path)
{
    return systemFailure(int(code), code == ENAMETOOLONG ? systemPath(path) : QByteArray());
}

InputFile::InputFile(const QString &path)
{
    const QByteArray name = systemPath(path);
    struct stat status {};
    struct statfs system {};
    // Looked at before opening: opening a FIFO waits for a writer, opening some devices acts.
    if (::stat(name.constData(), &status) != 0 || ::statfs(name.constData(), &system) != 0) {
        m_failure = systemFailure(errno, name);
        return;
    }
    if ((m_failure = notRegular(status.st_mode)).failed())
        return;
    if (isKernelFile(system)) {
        m_failure = {FileFault::KernelFile, 0, {}};
        return;
    }
    // Non-blocking, and checked again once open: the name may have been replaced meanwhile.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        m_failure = systemFailure(errno, name);
        return;
    }
    m_handle = fd;
    const dev_t looked = status.st_dev;
    if (::fstat(fd, &status) != 0) {
        m_failure = systemFailure(errno);
        return;
    }
    if ((m_failure = notRegular(status.st_mode)).failed())
        return;
    // On another file system now: whether it is the kernel's is looked at again.
    if (status.st_dev != looked && (::fstatfs(fd, &system) != 0 || isKernelFile(system))) {
        m_failure = {FileFault::KernelFile, 0, {}};
        return;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    m_size = status.st_size;
}

InputFile::~InputFile()
{
    if (m_handle >= 0)
        ::close(int(m_handle));
}

qint64 InputFile::read(char *data, qint64 maximum)
{
    if (!isOpen())
        return -1;
    for (;;) {
        const ssize_t count = ::read(int(m_handle), data, size_t(maximum));
        if (count >= 0)
            return count;
        if (errno != EINTR) {
            m_failure = systemFailure(errno);
            return -1;
        }
    }
}

FileFailure replaceFileAtomically(const QString &path, QByteArrayView bytes)
{
    QByteArray target = systemPath(path);
    struct stat existing {};
    const bool exists = ::stat(target.constData(), &existing) == 0;
    if (!exists && errno != ENOENT)
        return systemFailure(errno, target);
    // A device or a pipe is never replaced by a file.
    if (exists && notRegular(existing.st_mode).failed())
        return notRegular(existing.st_mode);
    // A file that its owner made read-only is not replaced behind their back.
    if (exists && ::access(target.constData(), W_OK) != 0)
        return systemFailure(errno);
    // Saving through a symbolic link writes the file it names, and the link stays.
    if (exists) {
        if (char *real = ::realpath(target.constData(), nullptr)) {
            target = real;
            ::free(real);
        }
    }

    QByteArray temporary;
    const int fd = createBeside(target, exists ? (existing.st_mode & 07777) : 0666, temporary);
    if (fd < 0)
        return systemFailure(errno);
    if (exists) {
        // The new file takes the place of the old: its owner and mode too, where the system allows.
        [[maybe_unused]] const int owned = ::fchown(fd, existing.st_uid, existing.st_gid);
        ::fchmod(fd, existing.st_mode & 07777);
    }
    const auto giveUp = [&](int code) {
        ::unlink(temporary.constData());
        return systemFailure(code);
    };
    if (!writeAll(fd, bytes.data(), bytes.size()) || ::fsync(fd) != 0) {
        const int code = errno;
        ::close(fd);
        return giveUp(code);
    }
    // A network file system may report a failed write only here.
    if (::close(fd) != 0)
        return giveUp(errno);
    if (::rename(temporary.constData(), target.constData()) != 0)
        return giveUp(errno);
    syncFolderOf(target);
    return {};
}
