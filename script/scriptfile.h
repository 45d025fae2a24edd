#pragma once
// Script files as the checker reads them: each in its own encoding (platform/scriptencoding.h), GBK
// as the server reads them or UTF-8 as newer engines write them, so that their labels read right.

#include "platform/scriptencoding.h"

#include <QString>

namespace script {

struct ScriptFileText {
    bool ok = false;
    QString text;
    QString error; // why the file could not be read
    ScriptEncoding encoding = ScriptEncoding::Gbk;
};

// The file up to its first zero byte, decoded.
ScriptFileText readScriptFile(const QString &path);

} // namespace script
