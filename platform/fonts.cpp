#include "platform/fonts.h"

#include "platform/fontfamilies.h"
#include "platform/tabletext.h"

#include <QStringList>

namespace {

// The size of the Windows GUI font.
constexpr int kDefaultPixelSize = 12;

QStringList familyList(std::span<const char16_t *const> families)
{
    QStringList list;
    for (const char16_t *family : families)
        list << QString::fromUtf16(family);
    return list;
}

} // namespace

QFont layoutFont(std::string_view family, int pixelSize)
{
    QStringList families;
    for (const FontFamilies &mapping : layoutFontFamilies())
        if (family == mapping.layoutName)
            families = familyList(mapping.families);
    if (families.isEmpty())
        families = QStringList{fromTable(family)} + familyList(lastResortFamilies());
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(pixelSize);
    return font;
}

QFont defaultFont()
{
    QFont font;
    font.setFamilies(familyList(defaultFamilies()));
    font.setPixelSize(kDefaultPixelSize);
    return font;
}
