#pragma once
// Script files as the checker reads them: GBK as the server reads them, or UTF-8 when a file is
// plainly UTF-8 (some are, saved by other editors), so that their labels read right.

#include <QByteArrayView>
#include <QString>

#include <functional>

namespace script {

// UTF-8 when the bytes start with its byte-order mark, or hold characters beyond ASCII and are
// valid UTF-8 throughout (GBK text almost never is); GBK, losslessly, otherwise.
QString decodeScriptBytes(QByteArrayView bytes);

struct ScriptFileText {
    bool ok = false;
    QString text;
    QString error;        // why the file could not be read, or that it is not text
    bool notText = false; // read, but its bytes are not text (a program, a picture, an archive)
    qint64 zeroByte = -1; // where the first zero byte stands, counted from 0: the text ends before it
};

// Called as a file is read with the bytes read so far and the file's size; false stops the reading
// (the result is then not ok, with no error).
using ReadProgress = std::function<bool(qint64 read, qint64 size)>;

// The file up to its first zero byte, decoded; not ok, with a reason, for a file that is not text.
ScriptFileText readScriptFile(const QString &path, const ReadProgress &progress = {});

// Whether the start of a file (its first few kilobytes, zero bytes and all) shows that it is not
// text: scripts hold no control characters beyond tabs and line ends (and the odd stray one, or
// zero bytes where a crash cut them short), while programs, pictures and archives hold plenty.
bool looksLikeBinary(QByteArrayView head);

} // namespace script
