#include "DisplayFont.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

namespace glyphwise::DisplayFont {

QString family()
{
    return QStringLiteral("Tengwar Quenya");
}

QString standInFamily()
{
    return QStringLiteral("Glyphwise Tengwar");
}

bool registerStandIn()
{
    const int id =
        QFontDatabase::addApplicationFont(QStringLiteral(":/assets/fonts/GlyphwiseTengwar.ttf"));
    if (id < 0 || !QFontDatabase::applicationFontFamilies(id).contains(standInFamily())) {
        return false;
    }
    // A substitute is tried only after the family itself is not found.
    QFont::insertSubstitution(family(), standInFamily());
    return true;
}

} // namespace glyphwise::DisplayFont
