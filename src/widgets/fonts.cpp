/*
 * Builds the editor's fonts from one helper that sets family and pixel size; the two small faces
 * share a fixed size of 9 pixels.
 */
#include "fonts.h"

namespace {

QFont face(const QString &family, int pixelSize)
{
    QFont font(family);
    font.setPixelSize(pixelSize);
    return font;
}

QFont smallFace(const QString &family)
{
    return face(family, 9);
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

QFont InterfaceFont()
{
    return face(QStringLiteral("DejaVu Sans Condensed"), 11);
}
