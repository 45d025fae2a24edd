#include "rawpaths.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool makeFolderAtBytes(const QByteArray &path)
{
    return ::mkdir(path.constData(), 0755) == 0;
}

bool writeFileAtBytes(const QByteArray &path, const QByteArray &content)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, content.constData(), size_t(content.size())) == content.size();
    return ::close(fd) == 0 && written;
}

QByteArray readFileAtBytes(const QByteArray &path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return "<unreadable>";
    QByteArray content;
    char buffer[65536];
    for (ssize_t count; (count = ::read(fd, buffer, sizeof buffer)) > 0;)
        content.append(buffer, count);
    ::close(fd);
    return content;
}

bool enterFolderAtBytes(const QByteArray &path)
{
    return ::chdir(path.constData()) == 0;
}

bool makeDeepFolders(const QString &folder, const QString &name, int depth, const QByteArray &content)
{
    int at = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const QByteArray part = QFile::encodeName(name);
    for (int i = 0; at >= 0 && i < depth; ++i) {
        const int inner = ::mkdirat(at, part.constData(), 0755) == 0
            ? ::openat(at, part.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)
            : -1;
        ::close(at);
        at = inner;
    }
    if (at < 0)
        return false;
    const int fd = ::openat(at, "x.txt", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ::close(at);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, content.constData(), size_t(content.size())) == content.size();
    return ::close(fd) == 0 && written;
}

namespace {

// Removes what the folder open as `fd` holds, each entry by its name in its folder: depth is no limit.
bool removeEntriesOf(int fd)
{
    DIR *dir = ::fdopendir(::dup(fd));
    if (!dir)
        return false;
    bool removed = true;
    while (const dirent *entry = ::readdir(dir)) {
        const char *name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        struct stat status {};
        if (::fstatat(fd, name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(status.st_mode)) {
            const int inner = ::openat(fd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            removed = inner >= 0 && removeEntriesOf(inner) && removed;
            if (inner >= 0)
                ::close(inner);
            removed = ::unlinkat(fd, name, AT_REMOVEDIR) == 0 && removed;
        } else {
            removed = ::unlinkat(fd, name, 0) == 0 && removed;
        }
    }
    ::closedir(dir);
    return removed;
}

} // namespace

bool removeDeepFolder(const QString &folder)
{
    const QByteArray path = QFile::encodeName(folder);
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT;
    const bool removed = removeEntriesOf(fd);
    ::close(fd);
    return ::rmdir(path.constData()) == 0 && removed;
}
