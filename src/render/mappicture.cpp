/*
 * Paints a whole map into a new image from each cell's FXType alone; other fields do not show.
 */
#include "mappicture.h"

#include "celldrawing.h"
#include "geometry.h"
#include "grid.h"

QImage MapPicture(const MapCells &cells)
{
    QImage picture(MapWidth, MapHeight, QImage::Format_RGB32);
    picture.fill(Qt::white);
    DrawGrid(picture);
    for (qint16 i = 0; i < CellCount; ++i)
        DrawCell(picture, TilePosition(i), cells[i].FXType);
    return picture;
}
