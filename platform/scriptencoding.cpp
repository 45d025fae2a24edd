#include "platform/scriptencoding.h"

#include "platform/gbkcodec.h"
#include "platform/utf8codec.h"

QString encodingName(ScriptEncoding encoding)
{
    switch (encoding) {
    case ScriptEncoding::Gbk:
        return QStringLiteral("GBK");
    case ScriptEncoding::Utf8:
        return QStringLiteral("UTF-8");
    case ScriptEncoding::Utf8WithBom:
        return QStringLiteral("UTF-8（带 BOM）");
    }
    return {};
}

bool isUtf8(ScriptEncoding encoding)
{
    return encoding != ScriptEncoding::Gbk;
}

DecodedScript decodeScript(QByteArrayView bytes)
{
    if (bytes.startsWith(kUtf8Bom))
        return {utf8::decode(bytes.sliced(kUtf8Bom.size())), ScriptEncoding::Utf8WithBom};
    bool beyondAscii = false;
    std::optional<QString> valid = utf8::decodeValid(bytes, &beyondAscii);
    if (!valid)
        return {gbk::decode(bytes), ScriptEncoding::Gbk};
    // ASCII alone reads the same in GBK.
    return {std::move(*valid), beyondAscii ? ScriptEncoding::Utf8 : ScriptEncoding::Gbk};
}

QString decodeScriptAs(ScriptEncoding encoding, QByteArrayView bytes)
{
    if (!isUtf8(encoding))
        return gbk::decode(bytes);
    return utf8::decode(bytes.startsWith(kUtf8Bom) ? bytes.sliced(kUtf8Bom.size()) : bytes);
}

QByteArray encodeScriptAs(ScriptEncoding encoding, QStringView text, QString *unencodable)
{
    switch (encoding) {
    case ScriptEncoding::Gbk:
        return gbk::encode(text, unencodable);
    case ScriptEncoding::Utf8:
        return utf8::encode(text, unencodable);
    case ScriptEncoding::Utf8WithBom:
        return utf8::encode(text, unencodable).prepend(kUtf8Bom);
    }
    return {};
}
