#include "editor/editorsettings.h"

#include <QSettings>

namespace {

const QString kOrganisation = QStringLiteral("suichuan");
const QString kApplication = QStringLiteral("suichuan-editor");
const QString kColouring = QStringLiteral("script-box/colours");
const QString kReferencePlace = QStringLiteral("command-reference/place");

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

namespace editorsettings {

QByteArray referenceWindowPlace()
{
    return QSettings(kOrganisation, kApplication).value(kReferencePlace).toByteArray();
}

void setReferenceWindowPlace(const QByteArray &place)
{
    QSettings(kOrganisation, kApplication).setValue(kReferencePlace, place);
}

} // namespace editorsettings
