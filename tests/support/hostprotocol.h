#pragma once
// What a Windows test program under Wine and the host helper say to each other over a loopback
// connection: one message a line, its words separated by blanks, each word "=" followed by its
// percent-encoded bytes (so that blanks, line ends and empty words travel whole). A request is a verb
// and its words; the answer is "ok" and words, or "error" and a reason.

#include <QByteArray>
#include <QList>

namespace hostprotocol {

// The environment variable that tells a test program where the helper listens: "PORT TOKEN".
inline constexpr char kAddressVariable[] = "SUICHUAN_HOST_HELPER";

inline QByteArray line(const QList<QByteArray> &words)
{
    QByteArray text;
    for (const QByteArray &word : words) {
        if (!text.isEmpty())
            text += ' ';
        text += '=' + word.toPercentEncoding();
    }
    return text + '\n';
}

inline QList<QByteArray> words(const QByteArray &line)
{
    QList<QByteArray> result;
    for (const QByteArray &word : line.trimmed().split(' '))
        if (word.startsWith('='))
            result << QByteArray::fromPercentEncoding(word.mid(1));
    return result;
}

} // namespace hostprotocol
