/*
 * Scales pictures by whole factors or into a square, and draws the tile pictures in a row by
 * index.
 */
#include "toolpictures.h"

#include "map/mapmodel.h"
#include "render/tiles.h"

#include <QPainter>

QImage Enlarged(const QImage &picture, int factor)
{
    // FastTransformation takes the nearest pixel, so no colours are blended.
    return picture.scaled(picture.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

QImage Fitted(const QImage &picture, int size)
{
    const QSize square(size, size);
    if (picture.width() > size || picture.height() > size)
        return picture.scaled(square, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // Whole division: 100 x 50 in a square of 250 gives min(2, 5) = 2, so 200 x 100. Neither side
    // of the picture may be 0.
    return Enlarged(picture, qMin(size / picture.width(), size / picture.height()));
}

QImage TilesetPicture()
{
    QImage tileset(TileTypes * CellSize, CellSize, QImage::Format_RGB32);
    QPainter painter(&tileset);
    for (int k = 0; k < TileTypes; ++k)
        painter.drawImage(k * CellSize, 0, TilePicture(k));
    return tileset;
}
