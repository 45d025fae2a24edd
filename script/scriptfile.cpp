#include "script/scriptfile.h"

#include "platform/filestore.h"
#include "platform/gbkcodec.h"

namespace script {
namespace {

// Whether `bytes` is valid UTF-8 with at least one character beyond ASCII.
bool isPlainlyUtf8(QByteArrayView bytes)
{
    const auto *s = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype n = bytes.size();
    bool beyondAscii = false;
    for (qsizetype i = 0; i < n;) {
        const unsigned char b = s[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        int length;
        if (b >= 0xC2 && b <= 0xDF)
            length = 2;
        else if (b >= 0xE0 && b <= 0xEF)
            length = 3;
        else if (b >= 0xF0 && b <= 0xF4)
            length = 4;
        else
            return false;
        if (i + length > n)
            return false;
        for (int k = 1; k < length; ++k)
            if ((s[i + k] & 0xC0) != 0x80)
                return false;
        beyondAscii = true;
        i += length;
    }
    return beyondAscii;
}

} // namespace

QString decodeScriptBytes(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.sliced(3));
    if (isPlainlyUtf8(bytes))
        return QString::fromUtf8(bytes);
    return gbk::decode(bytes);
}

ScriptFileText readScriptFile(const QString &path)
{
    FileReadResult read = readUpToFirstZero(path);
    if (!read.ok)
        return {false, {}, read.error};
    return {true, decodeScriptBytes(read.bytes), {}};
}

} // namespace script
