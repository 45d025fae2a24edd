#pragma once
// The encodings a script file is kept in, and the rule that tells them from the bytes: a UTF-8
// byte-order mark makes UTF-8 with that mark; otherwise text that is valid UTF-8 and holds bytes
// beyond ASCII is UTF-8 (GBK Chinese text almost never is); everything else is GBK, the servers' own
// encoding, which new scripts and inserted texts use too. Each is lossless: bytes that are not text
// in it come back unchanged (see gbkcodec.h).

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <array>

enum class ScriptEncoding { Gbk, Utf8, Utf8WithBom };

inline constexpr std::array kScriptEncodings = {ScriptEncoding::Gbk, ScriptEncoding::Utf8, ScriptEncoding::Utf8WithBom};

// The byte-order mark that starts a file saved as UTF-8 with BOM.
inline constexpr QByteArrayView kUtf8Bom = "\xEF\xBB\xBF";

// As the user sees it: "GBK", "UTF-8", "UTF-8（带 BOM）".
QString encodingName(ScriptEncoding encoding);

bool isUtf8(ScriptEncoding encoding);

struct DecodedScript {
    QString text;
    ScriptEncoding encoding = ScriptEncoding::Gbk;
};

// Decides the encoding of a whole file's `bytes` by the rule above and decodes them, in one pass
// over a UTF-8 file.
DecodedScript decodeScript(QByteArrayView bytes);

// Decodes `bytes` as `encoding`. Either UTF-8 leaves a leading byte-order mark out of the text: it
// marks the file, it is not text.
QString decodeScriptAs(ScriptEncoding encoding, QByteArrayView bytes);

// The file's bytes for `text`: with the mark first for UTF-8 with BOM. Characters the encoding cannot
// hold are collected in `unencodable` (when given) and left out; callers check it before writing.
QByteArray encodeScriptAs(ScriptEncoding encoding, QStringView text, QString *unencodable = nullptr);
