#pragma once
// The platform's own GBK converter, which the lossless codec (gbkcodec.h) builds its tables from:
// Qt's ICU-backed "GBK" on Linux, Windows' code page 936 on Windows (Qt there has no ICU).

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace gbk::system {

// Decodes `bytes`; what the converter cannot map becomes a replacement character of its own choice.
QString decode(QByteArrayView bytes);
// Encodes `text`; what the converter cannot map becomes a substitute of its own choice.
QByteArray encode(QStringView text);

} // namespace gbk::system
