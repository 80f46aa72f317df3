#pragma once

// Setting up the editor's map for a test: through its own operations, as
// every window changes it.

#include "map/currentmap.h"

// Puts cell into the map at iTile, whatever the cell held.
inline void PutCell(qint16 iTile, const MapCell &cell)
{
    TileMap map = CurrentMap();
    map.cells[iTile] = cell;
    ReplaceMap(map);
}
