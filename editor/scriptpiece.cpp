#include "editor/scriptpiece.h"

#include "platform/asciitext.h"

ScriptPiece scriptPieceOf(QString text)
{
    ScriptPiece piece;
    lowerAscii(text);
    int line = 0;
    const qsizetype n = text.size();
    const char16_t *s = reinterpret_cast<const char16_t *>(text.constData());
    for (qsizetype i = 0; i < n; ++i) {
        if (s[i] == u'\r') {
            if (i + 1 < n && s[i + 1] == u'\n')
                ++i;
            else
                piece.otherEnds.push_back({line, Cr});
            ++line;
        } else if (s[i] == u'\n') {
            piece.otherEnds.push_back({line, Lf});
            ++line;
        }
    }
    piece.lineEnds = line;
    piece.text = std::move(text);
    return piece;
}

qsizetype wholeLinesLength(QByteArrayView bytes)
{
    for (qsizetype i = bytes.size() - 1; i >= 0; --i) {
        if (bytes[i] == '\n')
            return i + 1;
        if (bytes[i] == '\r' && i + 1 < bytes.size())
            return i + 1; // bytes[i + 1] is not "\n": that was found first
    }
    return 0;
}

int withBoxLineEnds(QStringView text, QString &out)
{
    out.reserve(out.size() + text.size());
    int length = 0;
    for (qsizetype i = 0; i < text.size(); ++i, ++length) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator) {
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            out.append(u"\r\n");
        } else {
            out.append(c);
        }
    }
    return length;
}

qsizetype lineBreakCount(QStringView text)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if ((c == u'\r' && !(i + 1 < text.size() && text[i + 1] == u'\n')) || c == u'\n' || c == QChar::LineSeparator
            || c == QChar::ParagraphSeparator)
            ++count;
    }
    return count;
}
