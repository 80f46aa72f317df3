/*
 * Draws the tool's pictures as images and hands them back as PNG bytes.
 */
#include "drawnpictures.h"

#include "changepicture.h"
#include "pngbytes.h"
#include "toolpictures.h"

#include "render/mappicture.h"

QByteArray DrawnPictures::mapPng(const TileMap &map, int factor, int size) const
{
    const QImage picture = MapPicture(map.cells);
    // A size above 0 wins and factor is ignored; otherwise factor sets the enlargement.
    return PngBytes(size > 0 ? Fitted(picture, size) : Enlarged(picture, factor));
}

QByteArray DrawnPictures::changesPng(const QList<PicturePanel> &panels, const QList<qint16> &cells,
                                     const QStringList &legend) const
{
    return PngBytes(ChangePicture(panels, cells, legend));
}
