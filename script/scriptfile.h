#pragma once
// Script files as the checker reads them: GBK as the server reads them, or UTF-8 when a file is
// plainly UTF-8 (some are, saved by other editors), so that their labels read right.

#include <QByteArrayView>
#include <QString>

namespace script {

// UTF-8 when the bytes start with its byte-order mark, or hold characters beyond ASCII and are
// valid UTF-8 throughout (GBK text almost never is); GBK, losslessly, otherwise.
QString decodeScriptBytes(QByteArrayView bytes);

struct ScriptFileText {
    bool ok = false;
    QString text;
    QString error; // why the file could not be read
};

// The file up to its first zero byte, decoded.
ScriptFileText readScriptFile(const QString &path);

} // namespace script
