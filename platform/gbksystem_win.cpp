#include "platform/gbksystem.h"

#include <windows.h>

namespace gbk::system {
namespace {
constexpr UINT kGbkCodePage = 936;
}

QString decode(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return {};
    const int length = MultiByteToWideChar(kGbkCodePage, 0, bytes.data(), int(bytes.size()), nullptr, 0);
    QString text(length, Qt::Uninitialized);
    MultiByteToWideChar(kGbkCodePage, 0, bytes.data(), int(bytes.size()), reinterpret_cast<wchar_t *>(text.data()),
                        length);
    return text;
}

QByteArray encode(QStringView text)
{
    if (text.isEmpty())
        return {};
    const auto *wide = reinterpret_cast<const wchar_t *>(text.utf16());
    const int length = WideCharToMultiByte(kGbkCodePage, 0, wide, int(text.size()), nullptr, 0, nullptr, nullptr);
    QByteArray bytes(length, Qt::Uninitialized);
    WideCharToMultiByte(kGbkCodePage, 0, wide, int(text.size()), bytes.data(), length, nullptr, nullptr);
    return bytes;
}

} // namespace gbk::system
