#include "script/scriptfile.h"

#include "platform/filestore.h"

namespace script {

ScriptFileText readScriptFile(const QString &path)
{
    FileReadResult read = readUpToFirstZero(path);
    if (!read.ok)
        return {false, {}, read.error};
    DecodedScript decoded = decodeScript(read.bytes);
    return {true, std::move(decoded.text), {}, decoded.encoding};
}

} // namespace script
