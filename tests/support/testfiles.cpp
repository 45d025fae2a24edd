#include "testfiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray withSystemLineEnds(const QByteArray &text)
{
    QTemporaryFile file;
    if (!file.open())
        return {};
    file.setTextModeEnabled(true); // Qt writes the system's line ends in text mode
    file.write(text);
    file.setTextModeEnabled(false);
    file.seek(0);
    return file.readAll();
}

bool copyFolder(const QString &from, const QString &to)
{
    // A fixture not found (a test run outside CTest, without SUICHUAN_SOURCE_DIR) fails here, not later.
    if (!QFileInfo(from).isDir() || !QDir().mkpath(to))
        return false;
    QDirIterator each(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (each.hasNext()) {
        const QString source = each.next();
        const QString target = to + u'/' + QDir(from).relativeFilePath(source);
        const bool copied = each.fileInfo().isDir() ? QDir().mkpath(target) : QFile::copy(source, target);
        if (!copied)
            return false;
    }
    return true;
}

QString fixturePath(const QString &name)
{
    return qEnvironmentVariable("SUICHUAN_SOURCE_DIR") + QStringLiteral("/tests/fixtures/") + name;
}
