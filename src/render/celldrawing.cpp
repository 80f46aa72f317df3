/*
 * Paints single cells into the picture of a map, by tile picture or in white.
 */
#include "celldrawing.h"

#include "geometry.h"
#include "tiles.h"

#include <QPainter>

void DrawPicture(QImage &image, CellPosition cell, const QImage &picture)
{
    QPainter painter(&image);
    // Source mode replaces the pixels outright, so nothing drawn earlier shows through a
    // transparent part of picture.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(CellRect(cell).topLeft(), picture, QRect(0, 0, CellSize, CellSize));
}

void FillWhite(QImage &image, CellPosition cell)
{
    QPainter(&image).fillRect(CellRect(cell), Qt::white);
}

void DrawCell(QImage &image, CellPosition cell, qint16 type)
{
    if (IsTileType(type))
        DrawPicture(image, cell, TilePicture(type));
    else
        FillWhite(image, cell);
}
