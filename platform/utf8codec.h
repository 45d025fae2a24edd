#pragma once
// Lossless UTF-8, the companion of the GBK codec: every byte string decodes to a text that encodes
// back to the same bytes. A byte that is not part of a valid UTF-8 sequence travels as the same
// private-range character the GBK codec uses for bytes it cannot read (gbk::kEscapeBase + byte), so
// that a text can be written in either encoding and such bytes come out as they came in.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

namespace utf8 {

// Decodes all of `bytes`; invalid sequences (overlong forms, surrogates, beyond U+10FFFF, stray or
// missing continuation bytes) byte by byte as escapes. A valid character that falls in the escape
// range itself travels as its bytes, so that it too is written back unchanged. `valid` (when given)
// tells whether there was no invalid sequence.
QString decode(QByteArrayView bytes, bool *valid = nullptr);

// The same while `bytes` is valid UTF-8 throughout; nothing at the first invalid sequence, which ends
// the work there. `beyondAscii` tells whether any byte was 0x80 or above.
std::optional<QString> decodeValid(QByteArrayView bytes, bool *beyondAscii = nullptr);

// Encodes `text`. Characters that UTF-8 cannot hold (a surrogate without its partner) are collected,
// once each, in `unencodable` (when given) and left out of the result.
QByteArray encode(QStringView text, QString *unencodable = nullptr);

} // namespace utf8
