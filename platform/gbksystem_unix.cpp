#include "platform/gbksystem.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace gbk::system {

QString decode(QByteArrayView bytes)
{
    QStringDecoder decoder("GBK", QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
}

QByteArray encode(QStringView text)
{
    QStringEncoder encoder("GBK", QStringConverter::Flag::Stateless);
    return encoder.encode(text);
}

} // namespace gbk::system
