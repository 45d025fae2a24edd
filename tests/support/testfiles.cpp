#include "testfiles.h"

#include <QFile>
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
