#pragma once
// What the command line prints. On Windows the program is a window program with no console of its
// own: its text reaches the console it was started from only once it attaches to that console, and a
// console takes characters, not bytes. Output redirected to a file or a pipe goes there unchanged.

#include <QByteArrayView>
#include <QString>
#include <QStringView>

enum class StandardStream { Output, Error };

// Writes `text`: as characters on a console, as UTF-8 elsewhere. False, with the reason in words,
// when not all of it was written. What is written may wait in a buffer until flushStream.
bool writeText(StandardStream stream, QStringView text, QString *reason = nullptr);

// Hands on what the stream still holds. False, with the reason in words, when it could not be
// written (a full disk, a closed pipe).
bool flushStream(StandardStream stream, QString *reason = nullptr);

// Writes `bytes` as they are, with no line-end translation, and flushes them. False, with the reason,
// when not all of them were written.
bool writeBytes(StandardStream stream, QByteArrayView bytes, QString *reason = nullptr);
