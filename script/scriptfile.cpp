#include "script/scriptfile.h"

#include "platform/filestore.h"
#include "platform/systemfile.h"
#include "script/faultmessages.h"

namespace script {
namespace {

// How much of a file's start is looked at to tell text from other bytes.
constexpr qsizetype kHeadBytes = 8192;

// The first bytes of the file, zero bytes and all: the reading proper stops at a zero byte.
QByteArray headOf(const QString &path)
{
    InputFile file(path);
    QByteArray head(kHeadBytes, Qt::Uninitialized);
    qsizetype filled = 0;
    while (filled < head.size()) {
        const qint64 count = file.read(head.data() + filled, head.size() - filled);
        if (count <= 0)
            break;
        filled += count;
    }
    head.truncate(filled);
    return head;
}

} // namespace

bool looksLikeBinary(QByteArrayView head)
{
    // Zero bytes are left out: a script whose end a crash filled with them is still a script, told
    // about its zero byte. Programs, pictures and archives hold other control bytes all through.
    qsizetype controls = 0;
    for (const char c : head.first(std::min(head.size(), kHeadBytes))) {
        const auto b = static_cast<unsigned char>(c);
        // Tabs, line ends, form feeds, the old end-of-file mark and escapes do stand in text.
        if ((b > 0 && b < 0x20 && b != '\t' && b != '\n' && b != '\v' && b != '\f' && b != '\r' && b != 0x1A
             && b != 0x1B)
            || b == 0x7F)
            ++controls;
    }
    return controls >= 2 && controls * 128 > std::min(head.size(), kHeadBytes);
}

ScriptFileText readScriptFile(const QString &path, const ReadProgress &progress)
{
    QByteArray bytes;
    FileReadResult read = readUpToFirstZero(path, [&](QByteArrayView piece, qint64 fileSize) {
        if (bytes.isEmpty())
            bytes.reserve(qsizetype(std::min(fileSize, kLargestScriptBytes)));
        bytes.append(piece);
        return !progress || progress(bytes.size(), fileSize);
    });
    if (!read.ok)
        return {false, {}, read.error};
    ScriptFileText file;
    if (looksLikeBinary(read.cutAtZero && bytes.size() < kHeadBytes ? headOf(path) : QByteArrayView(bytes))) {
        file.error = QString::fromUtf16(messages::kNotText);
        file.notText = true;
        return file;
    }
    file.ok = true;
    DecodedScript decoded = decodeScript(bytes);
    file.text = std::move(decoded.text);
    file.encoding = decoded.encoding;
    if (read.cutAtZero)
        file.zeroByte = bytes.size();
    return file;
}

} // namespace script
