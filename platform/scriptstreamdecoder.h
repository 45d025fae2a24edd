#pragma once
// A script's bytes decoded as they arrive, in pieces of whole lines, with the encoding decided on the
// way by the rule of scriptencoding.h, so that a long file shows while it is still being read.
// ASCII reads the same in every encoding, so the choice waits for the first byte beyond it. From
// there, text that is valid UTF-8 is given as UTF-8 and its bytes are kept, until the file ends (it
// is UTF-8) or an invalid sequence comes (it is GBK): then the text given since the first byte beyond
// ASCII is taken back and those bytes come again, decoded as GBK. A GBK file nearly always decides at
// its first Chinese character.

#include "platform/scriptencoding.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class ScriptStreamDecoder
{
public:
    struct Text {
        QString text;
        qint64 sourceBytes = 0; // the bytes it was decoded from
        // When 0 or more: the texts given before are taken back but the first `keepTexts` of them,
        // and this text follows those.
        int keepTexts = -1;
    };
    // Takes each text in turn; false stops the decoding.
    using Sink = std::function<bool(Text)>;

    // Decides the encoding from the bytes.
    ScriptStreamDecoder() = default;
    // Decodes every byte as `encoding`.
    explicit ScriptStreamDecoder(ScriptEncoding encoding);

    // Decodes the next `lines`, which end in a line end unless they are the file's last. Neither a
    // UTF-8 nor a GBK character holds a "\r" or "\n" byte, so no character is split. False when the
    // sink said stop.
    bool decode(QByteArrayView lines, const Sink &sink);

    // The file's encoding, once its last bytes are decoded.
    ScriptEncoding encoding() const;
    // Whether some bytes were not text in that encoding (they come through unchanged as escapes).
    bool hadInvalidBytes() const { return m_invalidBytes; }
    // Whether the file started with the UTF-8 byte-order mark, read as such (not as GBK text).
    bool hadByteOrderMark() const { return m_withBom; }

private:
    enum class State { Ascii, MaybeUtf8, Utf8, Gbk };
    bool giveGbk(QByteArrayView bytes, int keepTexts, const Sink &sink);

    State m_state = State::Ascii;
    std::optional<ScriptEncoding> m_forced;
    bool m_started = false;
    bool m_withBom = false;
    bool m_invalidBytes = false;
    int m_asciiTexts = 0;                // given before the first byte beyond ASCII
    std::vector<QByteArray> m_maybeUtf8; // the bytes given as UTF-8 since then
};
