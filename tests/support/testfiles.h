#pragma once
// Real files on disk for the tests: written whole, read whole.

#include <QByteArray>
#include <QString>

// Writes `content` as the whole file, creating or truncating it; false when any of it failed.
bool writeFile(const QString &path, const QByteArray &content);
// The whole file, or an empty array when it cannot be read.
QByteArray readFile(const QString &path);
// `text` (with "\n" line ends) as this system writes text files: "\r\n" on Windows, unchanged elsewhere.
QByteArray withSystemLineEnds(const QByteArray &text);

// Copies the folder `from` with everything in it to `to` (made where missing); false when any of it failed.
bool copyFolder(const QString &from, const QString &to);
// The test fixture `name` under tests/fixtures of the source tree (SUICHUAN_SOURCE_DIR).
QString fixturePath(const QString &name);
