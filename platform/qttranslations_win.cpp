#include "platform/qttranslations.h"

// The resource that the Windows build makes from Debian's qtbase_zh_CN.qm (platform/CMakeLists.txt).
QString qtTranslationsFolder() { return QStringLiteral(":/qt-translations"); }
