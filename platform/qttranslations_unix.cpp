#include "platform/qttranslations.h"

#include <QLibraryInfo>

QString qtTranslationsFolder() { return QLibraryInfo::path(QLibraryInfo::TranslationsPath); }
