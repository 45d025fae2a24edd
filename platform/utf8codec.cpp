#include "platform/utf8codec.h"

#include "platform/gbkcodec.h"

namespace utf8 {
namespace {

// The length of the valid sequence that starts at `s` (before `end`), or 0 when none does.
int sequenceLength(const unsigned char *s, const unsigned char *end)
{
    const unsigned char b = *s;
    int length;
    unsigned char secondLow = 0x80, secondHigh = 0xBF; // what the second byte allows
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        if (b == 0xE0)
            secondLow = 0xA0; // shorter forms are overlong
        else if (b == 0xED)
            secondHigh = 0x9F; // beyond are the surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        if (b == 0xF0)
            secondLow = 0x90;
        else if (b == 0xF4)
            secondHigh = 0x8F; // beyond is past U+10FFFF
    } else {
        return 0;
    }
    if (end - s < length || s[1] < secondLow || s[1] > secondHigh)
        return 0;
    for (int k = 2; k < length; ++k)
        if ((s[k] & 0xC0) != 0x80)
            return 0;
    return length;
}

struct Seen {
    bool beyondAscii = false;
    bool invalid = false;
};

// Decodes into `dst`, which has room for one character a byte. Returns the end of what was written,
// or nullptr when `stopAtInvalid` and an invalid sequence came.
template <bool stopAtInvalid>
char16_t *decodeInto(QByteArrayView bytes, char16_t *dst, Seen &seen)
{
    const auto *src = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *const end = src + bytes.size();
    while (src < end) {
        const unsigned char b = *src;
        if (b < 0x80) {
            *dst++ = b;
            ++src;
            continue;
        }
        seen.beyondAscii = true;
        const int length = sequenceLength(src, end);
        if (length == 0) {
            seen.invalid = true;
            if constexpr (stopAtInvalid)
                return nullptr;
            *dst++ = char16_t(gbk::kEscapeBase + b);
            ++src;
            continue;
        }
        char32_t c = b & (0x7F >> length);
        for (int k = 1; k < length; ++k)
            c = (c << 6) | (src[k] & 0x3F);
        if (c > 0xFFFF) {
            *dst++ = QChar::highSurrogate(c);
            *dst++ = QChar::lowSurrogate(c);
        } else if (gbk::isEscape(char16_t(c))) {
            for (int k = 0; k < length; ++k)
                *dst++ = char16_t(gbk::kEscapeBase + src[k]);
        } else {
            *dst++ = char16_t(c);
        }
        src += length;
    }
    return dst;
}

} // namespace

QString decode(QByteArrayView bytes, bool *valid)
{
    QString out(bytes.size(), Qt::Uninitialized);
    auto *start = reinterpret_cast<char16_t *>(out.data());
    Seen seen;
    out.truncate(decodeInto<false>(bytes, start, seen) - start);
    if (valid)
        *valid = !seen.invalid;
    return out;
}

std::optional<QString> decodeValid(QByteArrayView bytes, bool *beyondAscii)
{
    QString out(bytes.size(), Qt::Uninitialized);
    auto *start = reinterpret_cast<char16_t *>(out.data());
    Seen seen;
    char16_t *const written = decodeInto<true>(bytes, start, seen);
    if (beyondAscii)
        *beyondAscii = seen.beyondAscii;
    if (!written)
        return std::nullopt;
    out.truncate(written - start);
    return out;
}

QByteArray encode(QStringView text, QString *unencodable)
{
    QByteArray out(text.size() * 3, Qt::Uninitialized);
    auto *dst = reinterpret_cast<unsigned char *>(out.data());
    auto *const start = dst;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        char32_t code = c;
        if (c < 0x80) {
            *dst++ = uchar(c);
            continue;
        }
        if (gbk::isEscape(c)) {
            *dst++ = uchar(c - gbk::kEscapeBase);
            continue;
        }
        if (QChar::isSurrogate(c)) {
            if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(text[i + 1].unicode())) {
                code = QChar::surrogateToUcs4(c, text[++i].unicode());
            } else {
                if (unencodable && !unencodable->contains(QChar(c)))
                    unencodable->append(QChar(c));
                continue;
            }
        }
        if (code < 0x800) {
            *dst++ = uchar(0xC0 | (code >> 6));
        } else if (code < 0x10000) {
            *dst++ = uchar(0xE0 | (code >> 12));
            *dst++ = uchar(0x80 | ((code >> 6) & 0x3F));
        } else {
            *dst++ = uchar(0xF0 | (code >> 18));
            *dst++ = uchar(0x80 | ((code >> 12) & 0x3F));
            *dst++ = uchar(0x80 | ((code >> 6) & 0x3F));
        }
        *dst++ = uchar(0x80 | (code & 0x3F));
    }
    out.truncate(dst - start);
    return out;
}

} // namespace utf8
