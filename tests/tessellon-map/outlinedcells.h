#pragma once

#include "mappictures/changepicture.h"

#include "map/mapmodel.h"
#include "render/geometry.h"

#include <QImage>
#include <QList>

// The cells of panel k of a change picture whose left, right and top edges
// wear the outline.
inline QList<qint16> OutlinedCells(const QImage &image, int panel)
{
    QList<qint16> outlined;
    const QPoint origin = PanelOrigin(panel);
    for (qint16 cell = 0; cell < CellCount; ++cell) {
        const CellPosition at = TilePosition(cell);
        const int x = origin.x() + at.column * CellSize, y = origin.y() + at.row * CellSize;
        if (image.pixel(x + 1, y + CellSize / 2) == OutlineColour
            && image.pixel(x + CellSize - 2, y + CellSize / 2) == OutlineColour
            && image.pixel(x + CellSize / 2, y + OutlineWidth - 1) == OutlineColour)
            outlined << cell;
    }
    return outlined;
}

// The cells of panel k whose middle is in the outline's colour: an outline
// drawn as a filled cell would be.
inline QList<qint16> CellsFilledWithOutline(const QImage &image, int panel)
{
    QList<qint16> filled;
    const QPoint origin = PanelOrigin(panel);
    for (qint16 cell = 0; cell < CellCount; ++cell) {
        const QPoint middle = origin + CellRect(TilePosition(cell)).center();
        if (image.pixel(middle) == OutlineColour)
            filled << cell;
    }
    return filled;
}
