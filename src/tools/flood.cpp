// The Flood fill: every cell, row by row, gets the selected tile, walkable
// flag and layer, each read afresh at every step so that changes made while
// the fill yields reach the cells not yet filled.

#include "flood.h"

#include "editorsurface.h"

#include "map/mapmodel.h"

#include <QCoreApplication>

void FloodFill(EditorSurface &surface, const qint16 &iTile)
{
    for (qint16 i = 0; i < CellCount; ++i) {
        QCoreApplication::processEvents();
        if (surface.isClosed())
            return;
        surface.PaintCell(i, iTile);
        surface.RefreshCanvas();
    }
}
