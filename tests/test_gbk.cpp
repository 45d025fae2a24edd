// The lossless GBK and UTF-8 codecs and the rule that tells a script's encoding from its bytes:
// whatever bytes a script file holds come back unchanged. With them, the ASCII-only letter case and
// blanks that texts and bytes are compared and trimmed with.
#include "platform/asciitext.h"
#include "platform/gbkcodec.h"
#include "platform/scriptencoding.h"
#include "platform/scriptstreamdecoder.h"
#include "platform/utf8codec.h"

#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <numeric>

class TestGbk : public QObject
{
    Q_OBJECT
private slots:
    void roundTrip_data();
    void roundTrip();
    void everyTwoBytePair();
    void randomBytes();
    void trailByteLettersStayCapital();
    void lowerCaseOnlyTouchesAsciiLetters();
    void bytesLowerOnlyAsciiLetters();
    void trimmingTakesOnlyItsBlanks_data();
    void trimmingTakesOnlyItsBlanks();
    void unencodableCharactersAreNamedOnce();
    void utf8RoundTrip_data();
    void utf8RoundTrip();
    void randomBytesInEveryEncoding();
    void encodingFromTheBytes_data();
    void encodingFromTheBytes();
    void encodingDecidedWhileStreaming_data();
    void encodingDecidedWhileStreaming();
};

void TestGbk::roundTrip_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expectedText"); // empty: not checked
    QTest::newRow("ascii") << QByteArray("give x 1") << QStringLiteral("give x 1");
    QTest::newRow("gbk text") << QByteArray("\xC4\xE3\xBA\xC3 ok") << QStringLiteral("你好 ok");
    QTest::newRow("trail byte in A-Z") << QByteArray("\x81\x41\x81\x5A") << QString();
    QTest::newRow("stray 0x80") << QByteArray("a\x80z") << QString();
    QTest::newRow("stray 0xFF") << QByteArray("\xFF\xFF") << QString();
    QTest::newRow("lead byte at end") << QByteArray("abc\xC4") << QString();
    QTest::newRow("lead byte before newline") << QByteArray("\xC4\r\n") << QString();
    QTest::newRow("utf-8 text") << QByteArray("\xE4\xBD\xA0\xE5\xA5\xBD\xE2\x82\xAC") << QString();
    QTest::newRow("crlf") << QByteArray("a\r\nb\r\n") << QStringLiteral("a\r\nb\r\n");
    QTest::newRow("lone lf") << QByteArray("a\nb") << QStringLiteral("a\nb");
    QTest::newRow("lone cr") << QByteArray("a\rb") << QStringLiteral("a\rb");
    QTest::newRow("mixed line ends") << QByteArray("a\r\nb\nc\rd\n\r\r\n") << QStringLiteral("a\r\nb\nc\rd\n\r\r\n");
    QTest::newRow("user-defined area") << QByteArray("\xAA\xA1\xFE\xFE") << QString();
    QTest::newRow("empty") << QByteArray() << QString();
}

void TestGbk::roundTrip()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expectedText);
    const QString text = gbk::decode(bytes);
    if (!expectedText.isEmpty())
        QCOMPARE(text, expectedText);
    QString unencodable;
    QCOMPARE(gbk::encode(text, &unencodable), bytes);
    QVERIFY(unencodable.isEmpty());
}

void TestGbk::everyTwoBytePair()
{
    int characters = 0;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail == 0x7F)
                continue;
            QByteArray pair;
            pair.append(char(lead)).append(char(trail));
            const QString text = gbk::decode(pair);
            if (text.size() == 1) {
                ++characters;
                QVERIFY2(!gbk::isEscape(text[0].unicode()), pair.toHex().constData());
            }
            QCOMPARE(gbk::encode(text), pair);
            // The same pair inside a line of text, with its capital-letter trail byte untouched.
            const QByteArray line = "X" + pair + "Y";
            QCOMPARE(gbk::encode(gbk::decode(line)), line);
        }
    }
    // GBK assigns well over 21,000 two-byte characters; the table must have found them.
    QVERIFY2(characters > 21000, QByteArray::number(characters).constData());
}

void TestGbk::randomBytes()
{
    QRandomGenerator random(20261211);
    for (int round = 0; round < 2000; ++round) {
        QByteArray bytes(int(random.bounded(1, 200)), Qt::Uninitialized);
        for (char &b : bytes)
            b = char(random.bounded(1, 256)); // no zero byte: files are cut there
        // Lean towards high bytes, where GBK lives, in half of the rounds.
        if (round % 2)
            for (char &b : bytes)
                b = char(quint8(b) | 0x80);
        QCOMPARE(gbk::encode(gbk::decode(bytes)), bytes);
    }
}

void TestGbk::trailByteLettersStayCapital()
{
    // 0x81 0x41 is a Chinese character whose trail byte is an ASCII "A"; the "B" is a letter.
    const QByteArray bytes("\x81\x41" "B\xC4", 4);
    const QString lowered = gbk::decode(bytes, gbk::Case::LowerAscii);
    QCOMPARE(gbk::encode(lowered), QByteArray("\x81\x41" "b\xC4", 4));
}

void TestGbk::lowerCaseOnlyTouchesAsciiLetters()
{
    QString text = QStringLiteral("#IF ÄΩ Ｚ [@Main]");
    lowerAscii(text);
    QCOMPARE(text, QStringLiteral("#if ÄΩ Ｚ [@main]"));
    QVERIFY(!hasUpperAscii(text));
}

void TestGbk::bytesLowerOnlyAsciiLetters()
{
    // GBK bytes, a Latin-1 capital and "@" (one below "A") stay as they are.
    QCOMPARE(asciiLowered(std::string("FTP\xC4\xE3\xC9@[")), std::string("ftp\xC4\xE3\xC9@["));
    QVERIFY(equalsAsciiNoCase(std::string_view("fTp"), "ftp"));
    QVERIFY(!equalsAsciiNoCase(std::string_view("\xC6TP"), "ftp")); // 'F' with the top bit set
    QVERIFY(!equalsAsciiNoCase(std::string_view("ftps"), "ftp"));
}

void TestGbk::trimmingTakesOnlyItsBlanks_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("headerValue"); // HTTP's sets: spaces and tabs before, the line end too after
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("all four blanks") << QByteArray(" \t\r\nkey \t\r\n") << false << QByteArray("key");
    QTest::newRow("blanks inside stay") << QByteArray(" a b\r\nc ") << false << QByteArray("a b\r\nc");
    QTest::newRow("only blanks") << QByteArray(" \r\n\t") << false << QByteArray();
    QTest::newRow("no other white space") << QByteArray("\va\f\xA0") << false << QByteArray("\va\f\xA0");
    QTest::newRow("header value") << QByteArray("\t bytes 0-1/2 \r\n") << true << QByteArray("bytes 0-1/2");
    QTest::newRow("header value keeps a line end before it") << QByteArray("\r\n x") << true << QByteArray("\r\n x");
}

void TestGbk::trimmingTakesOnlyItsBlanks()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, headerValue);
    QFETCH(QByteArray, expected);
    const std::string_view view(text.constData(), size_t(text.size()));
    const std::string_view trimmed = headerValue ? trimmedAscii(view, " \t", kAsciiBlanks) : trimmedAscii(view);
    QCOMPARE(QByteArray(trimmed.data(), qsizetype(trimmed.size())), expected);
}

void TestGbk::unencodableCharactersAreNamedOnce()
{
    QString unencodable;
    const QByteArray bytes = gbk::encode(QStringLiteral("a😀b😀€"), &unencodable);
    QCOMPARE(unencodable, QStringLiteral("😀€"));
    QCOMPARE(bytes, QByteArray("ab"));
}

void TestGbk::utf8RoundTrip_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expectedText"); // null: bytes that are not UTF-8 text, kept as escapes
    QTest::newRow("chinese") << QByteArray("[@\xE6\x88\x98\xE5\xA3\xAB]") << QStringLiteral("[@战士]");
    QTest::newRow("two, three and four bytes")
        << QByteArray("\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80") << QStringLiteral("é€😀");
    QTest::newRow("last characters") << QByteArray("\xEF\xBF\xBF\xF4\x8F\xBF\xBF")
                                     << QStringLiteral("\uFFFF\U0010FFFF");
    QTest::newRow("overlong") << QByteArray("\xC0\xAF\xE0\x80\xAF\xF0\x80\x80\xAF") << QString();
    QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80\xED\xBF\xBF") << QString();
    QTest::newRow("beyond U+10FFFF") << QByteArray("\xF4\x90\x80\x80\xF5\x80") << QString();
    QTest::newRow("cut short") << QByteArray("a\xE6\x88\r\n\xE6") << QString();
    QTest::newRow("stray continuation") << QByteArray("\x80\xBF\xFE\xFF") << QString();
    QTest::newRow("gbk text") << QByteArray("\xC4\xE3\xBA\xC3 \xA9\xFB") << QString();
    // Valid UTF-8 for characters in the escape range itself: kept as their bytes.
    QTest::newRow("escape range") << QByteArray("\xEF\x9E\x80\xEF\x9F\xBF") << QString();
}

void TestGbk::utf8RoundTrip()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expectedText);
    bool valid = false;
    const QString text = utf8::decode(bytes, &valid);
    if (!expectedText.isNull()) {
        QCOMPARE(text, expectedText);
        QVERIFY(valid);
    }
    QString unencodable;
    QCOMPARE(utf8::encode(text, &unencodable), bytes);
    QVERIFY(unencodable.isEmpty());
    // The same text through GBK keeps the escaped bytes too.
    if (expectedText.isNull())
        QCOMPARE(gbk::encode(text), bytes);
}

void TestGbk::randomBytesInEveryEncoding()
{
    QRandomGenerator random(20261212);
    for (int round = 0; round < 3000; ++round) {
        QByteArray bytes(int(random.bounded(1, 120)), Qt::Uninitialized);
        for (char &b : bytes)
            b = char(random.bounded(1, 256));
        if (round % 2) // lean towards UTF-8's own lead and continuation bytes
            for (char &b : bytes)
                b = char(random.bounded(2) ? random.bounded(0x80, 0xC0) : random.bounded(0xC2, 0xF5));
        if (bytes.startsWith(kUtf8Bom))
            bytes[0] = 'x';
        for (const ScriptEncoding encoding : kScriptEncodings) {
            const QByteArray file = encoding == ScriptEncoding::Utf8WithBom ? kUtf8Bom.toByteArray() + bytes : bytes;
            QCOMPARE(encodeScriptAs(encoding, decodeScriptAs(encoding, file)), file);
        }
        const DecodedScript decided = decodeScript(bytes);
        QCOMPARE(encodeScriptAs(decided.encoding, decided.text), bytes);
    }
    QString unencodable;
    const QString loneSurrogates = QStringLiteral("a") + QChar(0xD800) + u'b' + QChar(0xDC00) + u'c';
    QCOMPARE(utf8::encode(loneSurrogates, &unencodable), QByteArray("abc"));
    QCOMPARE(unencodable, QStringLiteral("\xD800\xDC00"));
}

void TestGbk::encodingFromTheBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("encoding");
    QTest::addColumn<QString>("text");
    const auto gbkOf = [](const QString &t) { return gbk::encode(t); };
    const QString npc = QStringLiteral("[@战士导师]\r\n#say\r\n");
    QTest::newRow("gbk") << gbkOf(npc) << int(ScriptEncoding::Gbk) << npc;
    QTest::newRow("gbk, user-defined area")
        << QByteArray("give \xA9\xFB\r\n") << int(ScriptEncoding::Gbk) << gbk::decode("give \xA9\xFB\r\n");
    QTest::newRow("utf-8") << npc.toUtf8() << int(ScriptEncoding::Utf8) << npc;
    QTest::newRow("utf-8 with bom") << "\xEF\xBB\xBF" + npc.toUtf8() << int(ScriptEncoding::Utf8WithBom) << npc;
    QTest::newRow("bom and nothing else")
        << QByteArray("\xEF\xBB\xBF") << int(ScriptEncoding::Utf8WithBom) << QString();
    QTest::newRow("bom, then bytes that are not utf-8")
        << QByteArray(
               "\xEF\xBB\xBF"
               "a\xC4\xE3")
        << int(ScriptEncoding::Utf8WithBom)
        << QStringLiteral("a") + QChar(gbk::kEscapeBase + 0xC4) + QChar(gbk::kEscapeBase + 0xE3);
    QTest::newRow("ascii only") << QByteArray("[@main]\n#act\n") << int(ScriptEncoding::Gbk)
                                << QStringLiteral("[@main]\n#act\n");
    QTest::newRow("empty") << QByteArray() << int(ScriptEncoding::Gbk) << QString();
    QTest::newRow("utf-8, then one gbk line")
        << npc.toUtf8() + gbkOf(npc) << int(ScriptEncoding::Gbk) << gbk::decode(npc.toUtf8() + gbkOf(npc));
}

void TestGbk::encodingFromTheBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, encoding);
    QFETCH(QString, text);
    const DecodedScript decoded = decodeScript(bytes);
    QCOMPARE(int(decoded.encoding), encoding);
    QCOMPARE(decoded.text, text);
    QCOMPARE(encodeScriptAs(decoded.encoding, decoded.text), bytes);
}

void TestGbk::encodingDecidedWhileStreaming_data()
{
    QTest::addColumn<QByteArrayList>("pieces");
    QTest::addColumn<int>("forced"); // -1: decided from the bytes
    const QByteArray utf8Line = QStringLiteral("说：你好\r\n").toUtf8();
    const QByteArray gbkLine = gbk::encode(u"说：你好\r\n");
    QTest::newRow("ascii, then utf-8") << QByteArrayList{"a\r\n", "b\n", utf8Line, "c\r", utf8Line} << -1;
    QTest::newRow("ascii, utf-8, then gbk")
        << QByteArrayList{"a\r\n", "b\n", utf8Line, "c\r", utf8Line, gbkLine, utf8Line} << -1;
    QTest::newRow("utf-8 at once, then gbk") << QByteArrayList{utf8Line, utf8Line, gbkLine} << -1;
    QTest::newRow("gbk at once") << QByteArrayList{"a\n", gbkLine, utf8Line} << -1;
    QTest::newRow("bom, then not utf-8") << QByteArrayList{"\xEF\xBB\xBF" + utf8Line, gbkLine} << -1;
    QTest::newRow("ascii only") << QByteArrayList{"a\n", "b"} << -1;
    QTest::newRow("gbk read as utf-8") << QByteArrayList{"a\n", gbkLine} << int(ScriptEncoding::Utf8);
    QTest::newRow("utf-8 with bom read as utf-8")
        << QByteArrayList{"\xEF\xBB\xBF" + utf8Line} << int(ScriptEncoding::Utf8);
    QTest::newRow("utf-8 with bom read as gbk")
        << QByteArrayList{"\xEF\xBB\xBF" + utf8Line} << int(ScriptEncoding::Gbk);
}

// Pieces decoded as they come give, once the texts taken back are gone, what the whole file gives.
void TestGbk::encodingDecidedWhileStreaming()
{
    QFETCH(QByteArrayList, pieces);
    QFETCH(int, forced);
    ScriptStreamDecoder decoder = forced < 0 ? ScriptStreamDecoder() : ScriptStreamDecoder(ScriptEncoding(forced));
    QStringList texts;
    QList<qint64> sourceBytes;
    bool takenBackBeyondTheEnd = false;
    for (const QByteArray &piece : pieces) {
        QVERIFY(decoder.decode(piece, [&](ScriptStreamDecoder::Text text) {
            if (text.keepTexts >= 0) {
                takenBackBeyondTheEnd = takenBackBeyondTheEnd || text.keepTexts >= texts.size();
                texts.resize(text.keepTexts);
                sourceBytes.resize(text.keepTexts);
            }
            texts.append(text.text);
            sourceBytes.append(text.sourceBytes);
            return true;
        }));
    }
    QVERIFY(!takenBackBeyondTheEnd);
    const QByteArray whole = pieces.join();
    const ScriptEncoding expected = forced < 0 ? decodeScript(whole).encoding : ScriptEncoding(forced);
    QCOMPARE(int(decoder.encoding()), int(expected));
    const QString text = decodeScriptAs(expected, whole);
    QCOMPARE(texts.join(QString()), text);
    QCOMPARE(std::accumulate(sourceBytes.cbegin(), sourceBytes.cend(), qint64(0)), whole.size());
    const bool escapes = std::any_of(text.cbegin(), text.cend(), [](QChar c) { return gbk::isEscape(c.unicode()); });
    QCOMPARE(decoder.hadInvalidBytes(), escapes);
}

QTEST_GUILESS_MAIN(TestGbk)
#include "test_gbk.moc"
