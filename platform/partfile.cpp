#include "platform/partfile.h"

#include "platform/numberedname.h"

#include <algorithm>

std::optional<std::string> chooseLocalPath(DownloadRequest &request, bool ftp, std::int64_t total,
                                           DownloadFailure &failure, std::string &reason)
{
    std::string path = request.localFile.value_or(std::string());
    if (path.empty()) {
        failure = DownloadFailure::NoLocalFile;
        reason = "no local file was given";
        return std::nullopt;
    }
    if (ftp && (request.flags & download::kAskPartialFileFlag) && localfile::exists(path)) {
        DownloadEvent ask;
        ask.number = download::AskPartialFile;
        ask.value = std::max<std::int64_t>(total, 0);
        ask.task = &request;
        if (request.eventRoutine)
            request.flags = request.eventRoutine(ask) | download::kDownloadFlag;
    }
    // The routine may name another path (reply 2), which may be taken as well: ask again, a few times.
    for (int asked = 0; localfile::exists(path); ++asked) {
        failure = DownloadFailure::LocalFileTaken;
        reason = "the local file " + path + " exists";
        if (asked == 10)
            return std::nullopt;
        DownloadEvent exists;
        exists.number = download::FileExists;
        exists.source = localfile::size(path);
        exists.value = std::max<std::int64_t>(total, 0);
        exists.task = &request;
        const int reply = request.eventRoutine ? request.eventRoutine(exists) : download::FindFreeName;
        if (reply == download::GiveUp)
            return std::nullopt;
        if (reply == download::PathChanged) {
            path = request.localFile.value_or(std::string());
            continue;
        }
        const auto free = freeNumberedName(path, [](const std::string &name) { return localfile::exists(name); },
                                           download::kMaxNumberedNames);
        if (!free) {
            reason = "no free name beside " + path;
            return std::nullopt;
        }
        path = *free;
    }
    failure = DownloadFailure::None;
    reason.clear();
    return path;
}

PartFile::~PartFile() { discard(); }

bool PartFile::create(const std::string &finalPath, std::int64_t size, std::string &reason)
{
    if (!localfile::createBeside(finalPath, m_part, reason))
        return false;
    if (size > 0 && !localfile::setSize(m_part.fd, size)) {
        reason = "cannot make room for the file beside " + finalPath;
        localfile::close(m_part, false);
        return false;
    }
    m_finalPath = finalPath;
    m_fd = m_part.fd;
    return true;
}

bool PartFile::write(const char *data, std::size_t length, std::int64_t offset)
{
    const int fd = m_fd.load(std::memory_order_relaxed);
    if (!localfile::writeAt(fd, data, length, offset))
        return false;
    // Written behind the download rather than all at the commit, whose flush would otherwise hold
    // the finished download back by as long as the disk takes to write the whole file.
    localfile::startWriting(fd, offset, length);
    return true;
}

bool PartFile::readAll(std::vector<unsigned char> &content) const
{
    content.clear();
    for (;;) {
        const std::size_t had = content.size();
        content.resize(had + (1 << 20));
        const std::int64_t got =
            localfile::readAt(m_part.fd, reinterpret_cast<char *>(content.data() + had), 1 << 20, std::int64_t(had));
        content.resize(had + std::size_t(std::max<std::int64_t>(got, 0)));
        if (got <= 0)
            return got == 0;
    }
}

bool PartFile::commit(DownloadFailure &failure, std::string &reason)
{
    if (!localfile::flush(m_part, reason))
        failure = DownloadFailure::CannotWrite;
    else if (!localfile::giveName(m_part, m_finalPath, reason))
        failure = DownloadFailure::CannotPlace;
    else
        failure = DownloadFailure::None;
    if (failure != DownloadFailure::None) {
        discard();
        return false;
    }
    // The part was flushed to the disk before it took its name: what the close says adds nothing.
    m_fd = -1;
    localfile::close(m_part, true);
    return true;
}

void PartFile::discard()
{
    m_fd = -1;
    localfile::close(m_part, false);
}
