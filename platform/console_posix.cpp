#include "platform/console.h"

#include "platform/systemfile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

std::FILE *fileOf(StandardStream stream) { return stream == StandardStream::Error ? stderr : stdout; }

bool failed(QString *reason)
{
    if (reason)
        *reason = describeFileFailure(systemFileFailure(errno));
    return false;
}

} // namespace

bool writeText(StandardStream stream, QStringView text, QString *reason)
{
    const QByteArray bytes = text.toLocal8Bit();
    if (std::fwrite(bytes.constData(), 1, size_t(bytes.size()), fileOf(stream)) == size_t(bytes.size()))
        return true;
    return failed(reason);
}

bool flushStream(StandardStream stream, QString *reason)
{
    return std::fflush(fileOf(stream)) == 0 || failed(reason);
}

bool writeBytes(StandardStream stream, QByteArrayView bytes, QString *reason)
{
    std::FILE *file = fileOf(stream);
    if (std::fwrite(bytes.data(), 1, size_t(bytes.size()), file) == size_t(bytes.size()) && std::fflush(file) == 0)
        return true;
    if (reason)
        *reason = QString::fromLocal8Bit(std::strerror(errno));
    return false;
}
