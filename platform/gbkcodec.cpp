#include "platform/gbkcodec.h"

#include "platform/asciitext.h"
#include "platform/gbksystem.h"

#include <QList>

#include <array>
#include <memory>

namespace gbk {
namespace {

constexpr int kLeadFirst = 0x81, kLeadLast = 0xFE;
constexpr int kTrailCount = 190; // 0x40..0x7E and 0x80..0xFE

int trailIndex(unsigned char t)
{
    if (t >= 0x40 && t <= 0x7E)
        return t - 0x40;
    if (t >= 0x80 && t <= 0xFE)
        return t - 0x80 + 63;
    return -1;
}

unsigned char trailByte(int index) { return index < 63 ? 0x40 + index : 0x80 + index - 63; }

// The two-byte characters, looked up both ways. Built once from the platform's GBK converter
// (gbksystem.h) by decoding every lead/trail pair; a pair counts only when it decodes to one character
// that encodes back to the same pair and that no earlier pair claimed, so that decoding can always be
// undone, whatever the converter does with what it cannot map.
struct Tables {
    std::array<char16_t, (kLeadLast - kLeadFirst + 1) * kTrailCount> pairToChar{};
    std::array<quint16, 0x10000> charToPair{};
};

std::unique_ptr<Tables> buildTables()
{
    auto tables = std::make_unique<Tables>();
    constexpr char kSeparator = '\x01'; // never a trail byte, so pairs cannot run into each other
    // Built at every start, before the notice can be shown: written straight into the buffers and read
    // back piece by piece, without a list of pieces.
    constexpr qsizetype kPairs = qsizetype((kLeadLast - kLeadFirst + 1) * kTrailCount);
    QByteArray allPairs(kPairs * 3, Qt::Uninitialized);
    char *out = allPairs.data();
    for (int lead = kLeadFirst; lead <= kLeadLast; ++lead) {
        for (int t = 0; t < kTrailCount; ++t) {
            *out++ = char(lead);
            *out++ = char(trailByte(t));
            *out++ = kSeparator;
        }
    }
    const QString decoded = system::decode(allPairs);

    // Each pair's piece of `decoded` ends at its separator; only a single character is a candidate.
    QString candidates(kPairs * 2, Qt::Uninitialized);
    char16_t *next = reinterpret_cast<char16_t *>(candidates.data());
    std::vector<int> candidatePairs;
    candidatePairs.reserve(std::size_t(kPairs));
    qsizetype at = 0;
    for (int i = 0; i < kPairs && at < decoded.size(); ++i) {
        const qsizetype separator = decoded.indexOf(QChar(kSeparator), at);
        const qsizetype end = separator < 0 ? decoded.size() : separator;
        const char16_t c = decoded[at].unicode();
        const bool single = end - at == 1;
        at = end + 1;
        if (!single || c == QChar::ReplacementCharacter || QChar::isSurrogate(c) || c < 0x80 || isEscape(c))
            continue;
        *next++ = c;
        *next++ = kSeparator;
        candidatePairs.push_back(i);
    }
    candidates.truncate(next - reinterpret_cast<const char16_t *>(candidates.constData()));
    const QByteArray reencoded = system::encode(candidates);

    // A candidate counts when it encodes back to exactly its own pair.
    qsizetype from = 0;
    for (std::size_t k = 0; k < candidatePairs.size() && from < reencoded.size(); ++k) {
        const qsizetype separator = reencoded.indexOf(kSeparator, from);
        const qsizetype end = separator < 0 ? reencoded.size() : separator;
        const QByteArrayView back(reencoded.constData() + from, end - from);
        from = end + 1;
        const int index = candidatePairs[k];
        const auto lead = char(kLeadFirst + index / kTrailCount);
        const auto trail = char(trailByte(index % kTrailCount));
        const char16_t c = candidates[qsizetype(2 * k)].unicode();
        if (back.size() != 2 || back[0] != lead || back[1] != trail || tables->charToPair[c])
            continue;
        tables->pairToChar[std::size_t(index)] = c;
        tables->charToPair[c] = quint16((quint8(lead) << 8) | quint8(trail));
    }
    return tables;
}

const Tables &tables()
{
    static const std::unique_ptr<Tables> built = buildTables();
    return *built;
}

} // namespace

QString decode(QByteArrayView bytes, Case letterCase)
{
    const Tables &t = tables();
    QString out(bytes.size(), Qt::Uninitialized);
    char16_t *dst = reinterpret_cast<char16_t *>(out.data());
    char16_t *const start = dst;
    const auto *src = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *const end = src + bytes.size();
    const bool lower = letterCase == Case::LowerAscii;
    while (src < end) {
        const unsigned char b = *src;
        if (b < 0x80) {
            *dst++ = lower ? lowerAscii(char16_t(b)) : char16_t(b);
            ++src;
            continue;
        }
        if (b >= kLeadFirst && b <= kLeadLast && src + 1 < end) {
            const int ti = trailIndex(src[1]);
            if (ti >= 0) {
                const char16_t c = t.pairToChar[(b - kLeadFirst) * kTrailCount + ti];
                if (c) {
                    *dst++ = c;
                    src += 2;
                    continue;
                }
            }
        }
        *dst++ = char16_t(kEscapeBase + b);
        ++src;
    }
    out.truncate(dst - start);
    return out;
}

QByteArray encode(QStringView text, QString *unencodable)
{
    const Tables &t = tables();
    QByteArray out(text.size() * 2, Qt::Uninitialized);
    char *dst = out.data();
    char *const start = dst;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80) {
            *dst++ = char(c);
        } else if (isEscape(c)) {
            *dst++ = char(c - kEscapeBase);
        } else if (const quint16 pair = t.charToPair[c]) {
            *dst++ = char(pair >> 8);
            *dst++ = char(pair & 0xFF);
        } else if (unencodable) {
            // A character outside the BMP comes as a surrogate pair and is named whole.
            const bool surrogatePair = QChar::isHighSurrogate(c) && i + 1 < text.size()
                && QChar::isLowSurrogate(text[i + 1].unicode());
            const QStringView ch = text.mid(i, surrogatePair ? 2 : 1);
            if (!unencodable->contains(ch))
                unencodable->append(ch);
            if (surrogatePair)
                ++i;
        }
    }
    out.truncate(dst - start);
    return out;
}

} // namespace gbk
