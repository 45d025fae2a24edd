#pragma once
// Opening a script file into the script box without freezing the program: the file is read and
// decoded on a thread of its own while the box takes the text piece by piece between events. An open
// still running after about a second shows a progress window; its 取消 brings the old text back.

#include "platform/scriptencoding.h"

#include <QString>

#include <optional>

class QWidget;
class ScriptBox;

struct ScriptLoad {
    enum class Outcome { Opened, Failed, Cancelled };
    Outcome outcome = Outcome::Failed;
    QString error;          // why it failed
    bool cutAtZero = false; // the file went on after a zero byte
    qint64 bytesRead = 0;   // the bytes before the first zero byte
    ScriptEncoding encoding = ScriptEncoding::Gbk; // the text's, for saving
    // The one that writes the file's bytes back unchanged: other than `encoding` only where the
    // reading was told to add or drop the byte-order mark.
    ScriptEncoding fileEncoding = ScriptEncoding::Gbk;
    bool invalidBytes = false; // some bytes were not text in that encoding (they are kept as they are)
};

// Returns when the script is in the box, or the box holds its old text again. The user's input waits
// meanwhile, until the progress window shows; `window` is the progress window's parent. The file's
// bytes decide its encoding (platform/scriptencoding.h) unless `encoding` is given.
ScriptLoad loadScriptFile(const QString &path, ScriptBox &box, QWidget *window,
                          std::optional<ScriptEncoding> encoding = std::nullopt);
