#include "fonts.h"

namespace {

QFont smallFace(const QString &family)
{
    QFont font(family);
    font.setPixelSize(9);
    return font;
}

} // namespace

QFont MsSerif()
{
    return smallFace(QStringLiteral("DejaVu Serif Condensed"));
}

QFont SmallFonts(bool bold)
{
    QFont font = smallFace(QStringLiteral("DejaVu Sans Condensed"));
    font.setBold(bold);
    return font;
}
