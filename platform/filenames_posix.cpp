#include "platform/filenames_posix.h"
#include "platform/filenames.h"

#include "platform/gbkcodec.h"

#include <QDir>

#include <cstdlib>

#include <sys/stat.h>
#include <unistd.h>

namespace {

bool isAscii(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// Bytes that read as UTF-8 and are written back as the same bytes.
bool readsAsUtf8(QByteArrayView bytes, QString &text)
{
    text = QString::fromUtf8(bytes);
    return text.toUtf8() == bytes;
}

// Every byte beyond ASCII as the GBK codec's private character for it: a name that the same
// folder also holds in UTF-8 stays apart from it this way.
QString everyByteKept(QByteArrayView name)
{
    QString text;
    text.reserve(name.size());
    for (const char c : name) {
        const auto b = static_cast<unsigned char>(c);
        text.append(QChar(b < 0x80 ? char16_t(b) : char16_t(gbk::kEscapeBase + b)));
    }
    return text;
}

bool entryExists(const QByteArray &path)
{
    struct stat status {};
    return ::lstat(path.constData(), &status) == 0;
}

// `folder` + "/" + `name`, or `name` alone in the current folder.
QByteArray inFolder(const QByteArray &folder, QByteArrayView name)
{
    QByteArray path = folder;
    if (!path.isEmpty() && !path.endsWith('/'))
        path += '/';
    return path.append(name);
}

// The bytes of the entry `name` (readable) of `folder` (bytes).
QByteArray nameBytes(const QByteArray &folder, const QString &name)
{
    const QByteArray utf8 = name.toUtf8();
    if (entryExists(inFolder(folder, utf8)))
        return utf8;
    QString unencodable;
    const QByteArray gbkBytes = gbk::encode(name, &unencodable);
    QString asUtf8;
    if (unencodable.isEmpty() && !readsAsUtf8(gbkBytes, asUtf8) && entryExists(inFolder(folder, gbkBytes)))
        return gbkBytes;
    return utf8;
}

} // namespace

QString nameFromSystem(QByteArrayView name, const std::function<bool(const QByteArray &)> &hasName)
{
    QString text;
    if (readsAsUtf8(name, text))
        return text;
    text = gbk::decode(name);
    if (hasName(text.toUtf8()))
        return everyByteKept(name);
    return text;
}

QString pathFromSystem(QByteArrayView bytes)
{
    QString text;
    if (readsAsUtf8(bytes, text))
        return text;
    // Name by name: a UTF-8 home folder may hold a server folder in GBK bytes.
    text.clear();
    QByteArray folder;
    qsizetype start = 0;
    for (;;) {
        const qsizetype slash = bytes.indexOf('/', start);
        const QByteArrayView name = bytes.sliced(start, (slash < 0 ? bytes.size() : slash) - start);
        text += nameFromSystem(name,
                               [&folder](const QByteArray &other) { return entryExists(inFolder(folder, other)); });
        folder += name;
        if (slash < 0)
            break;
        text += u'/';
        folder += '/';
        start = slash + 1;
    }
    return text;
}

QByteArray systemPath(const QString &path)
{
    if (isAscii(path))
        return path.toLatin1();
    QByteArray bytes;
    qsizetype start = 0;
    for (;;) {
        const qsizetype slash = path.indexOf(u'/', start);
        const QString name = path.sliced(start, (slash < 0 ? path.size() : slash) - start);
        bytes += isAscii(name) ? name.toLatin1() : nameBytes(bytes, name);
        if (slash < 0)
            break;
        bytes += '/';
        start = slash + 1;
    }
    return bytes;
}

QStringList commandLineArguments(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(pathFromSystem(QByteArrayView(argv[i])));
    return arguments;
}

QString absoluteFilePath(const QString &path)
{
    if (path.startsWith(u'/'))
        return QDir::cleanPath(path);
    char *here = ::getcwd(nullptr, 0);
    // Without a current folder (removed meanwhile) the path stays relative, as Qt would leave it.
    const QString folder = here ? pathFromSystem(QByteArrayView(here)) : QString();
    std::free(here);
    if (folder.isEmpty())
        return QDir::cleanPath(path);
    return QDir::cleanPath(path.isEmpty() ? folder : folder + u'/' + path);
}
