#pragma once
// Script files as the checker reads them: each in its own encoding (platform/scriptencoding.h), GBK
// as the server reads them or UTF-8 as newer engines write them, so that their labels read right.

#include "platform/scriptencoding.h"

#include <QByteArrayView>
#include <QString>

#include <functional>

namespace script {

struct ScriptFileText {
    bool ok = false;
    QString text;
    QString error;        // why the file could not be read, or that it is not text
    bool notText = false; // read, but its bytes are not text (a program, a picture, an archive)
    qint64 zeroByte = -1; // where the first zero byte stands, counted from 0: the text ends before it
    ScriptEncoding encoding = ScriptEncoding::Gbk;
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
