#include "platform/localfile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace localfile {
namespace {

std::string folderOf(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string systemReason() { return std::strerror(errno); }

} // namespace

bool exists(const std::string &path)
{
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}

std::int64_t size(const std::string &path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 ? std::int64_t(info.st_size) : -1;
}

bool createBeside(const std::string &target, PartHandle &part, std::string &reason)
{
    // An unnamed file in the target's folder: it gets its name only when the download is whole.
    const int unnamed = ::open(folderOf(target).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    if (unnamed >= 0) {
        part = {unnamed, {}};
        return true;
    }
    // File systems without unnamed files (EOPNOTSUPP, EISDIR on old kernels) get a named part file.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
        reason = "cannot create a file beside " + target + ": " + systemReason();
        return false;
    }
    std::string pattern = target + ".part-XXXXXX";
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        reason = "cannot create a file beside " + target + ": " + systemReason();
        return false;
    }
    part = {fd, pattern};
    return true;
}

bool setSize(int fd, std::int64_t size) { return ::ftruncate(fd, off_t(size)) == 0; }

bool writeAt(int fd, const char *data, std::size_t length, std::int64_t offset)
{
    while (length > 0) {
        const ssize_t written = ::pwrite(fd, data, length, off_t(offset));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        length -= std::size_t(written);
        offset += written;
    }
    return true;
}

void startWriting(int fd, std::int64_t offset, std::size_t length)
{
    // Only a hint: a file system that cannot take it still has the flush at the commit.
    ::sync_file_range(fd, off_t(offset), off_t(length), SYNC_FILE_RANGE_WRITE);
}

std::int64_t readAt(int fd, char *data, std::size_t length, std::int64_t offset)
{
    for (;;) {
        const ssize_t got = ::pread(fd, data, length, off_t(offset));
        if (got >= 0 || errno != EINTR)
            return got;
    }
}

bool flush(const PartHandle &part, std::string &reason)
{
    if (::fsync(part.fd) == 0)
        return true;
    reason = "cannot write the file to the disk: " + systemReason();
    return false;
}

bool giveName(const PartHandle &part, const std::string &to, std::string &reason)
{
    if (part.path.empty()) {
        // linkat refuses a name that is taken: no file is ever replaced.
        const std::string unnamed = "/proc/self/fd/" + std::to_string(part.fd);
        if (::linkat(AT_FDCWD, unnamed.c_str(), AT_FDCWD, to.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return true;
    } else {
        if (::renameat2(AT_FDCWD, part.path.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
            return true;
        // Some file systems have no RENAME_NOREPLACE: a hard link refuses an existing name as well.
        if ((errno == EINVAL || errno == ENOSYS) && ::link(part.path.c_str(), to.c_str()) == 0) {
            ::unlink(part.path.c_str());
            return true;
        }
    }
    reason = "cannot put the file in place as " + to + ": " + systemReason();
    return false;
}

bool close(PartHandle &part, bool committed)
{
    if (part.fd < 0)
        return true;
    const bool closed = ::close(part.fd) == 0;
    if (!committed && !part.path.empty())
        ::unlink(part.path.c_str());
    part = {};
    return closed;
}

} // namespace localfile
