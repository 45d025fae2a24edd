#include "platform/scriptstreamdecoder.h"

#include "platform/gbkcodec.h"
#include "platform/utf8codec.h"

#include <algorithm>
#include <utility>

namespace {

bool holdsEscapes(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return gbk::isEscape(c.unicode()); });
}

} // namespace

ScriptStreamDecoder::ScriptStreamDecoder(ScriptEncoding encoding)
    : m_state(isUtf8(encoding) ? State::Utf8 : State::Gbk), m_forced(encoding)
{}

bool ScriptStreamDecoder::decode(QByteArrayView lines, const Sink &sink)
{
    const qint64 size = lines.size();
    if (!std::exchange(m_started, true) && lines.startsWith(kUtf8Bom) && (!m_forced || m_state == State::Utf8)) {
        // The mark is not text: either UTF-8 leaves it out (and UTF-8 with BOM writes it again).
        m_withBom = true;
        m_state = State::Utf8;
        lines = lines.sliced(kUtf8Bom.size());
    }
    switch (m_state) {
    case State::Gbk:
        return giveGbk(lines, -1, sink);
    case State::Utf8: {
        bool valid = true;
        QString text = utf8::decode(lines, &valid);
        m_invalidBytes = m_invalidBytes || !valid;
        return sink({std::move(text), size});
    }
    case State::Ascii:
    case State::MaybeUtf8:
        break;
    }
    bool beyondAscii = false;
    std::optional<QString> text = utf8::decodeValid(lines, &beyondAscii);
    if (text) {
        if (m_state == State::Ascii && !beyondAscii) {
            ++m_asciiTexts;
        } else {
            m_state = State::MaybeUtf8;
            m_maybeUtf8.emplace_back(lines.toByteArray());
        }
        return sink({std::move(*text), size});
    }
    // Not UTF-8 after all: the whole file is GBK, and what was given as UTF-8 comes again.
    m_state = State::Gbk;
    const std::vector<QByteArray> given = std::exchange(m_maybeUtf8, {});
    for (std::size_t i = 0; i < given.size(); ++i)
        if (!giveGbk(given[i], i == 0 ? m_asciiTexts : -1, sink))
            return false;
    return giveGbk(lines, -1, sink);
}

bool ScriptStreamDecoder::giveGbk(QByteArrayView bytes, int keepTexts, const Sink &sink)
{
    QString text = gbk::decode(bytes);
    m_invalidBytes = m_invalidBytes || holdsEscapes(text);
    return sink({std::move(text), bytes.size(), keepTexts});
}

ScriptEncoding ScriptStreamDecoder::encoding() const
{
    if (m_forced)
        return *m_forced;
    switch (m_state) {
    case State::MaybeUtf8:
        return ScriptEncoding::Utf8;
    case State::Utf8:
        return m_withBom ? ScriptEncoding::Utf8WithBom : ScriptEncoding::Utf8;
    case State::Ascii:
    case State::Gbk:
        break;
    }
    return ScriptEncoding::Gbk;
}
