#include "editor/editorsettings.h"

#include <QSettings>

namespace {

const QString kOrganisation = QStringLiteral("suichuan");
const QString kApplication = QStringLiteral("suichuan-editor");
const QString kColouring = QStringLiteral("script-box/colours");

} // namespace

namespace editorsettings {

bool colouring()
{
    return QSettings(kOrganisation, kApplication).value(kColouring, true).toBool();
}

void setColouring(bool on)
{
    QSettings(kOrganisation, kApplication).setValue(kColouring, on);
}

} // namespace editorsettings
