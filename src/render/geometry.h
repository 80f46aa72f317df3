#pragma once

#include "map/mapmodel.h"

#include <QRect>

// The picture of the whole map, one cell after another without gaps.
constexpr int MapWidth = MapColumns * CellSize;
constexpr int MapHeight = MapRows * CellSize;

// The pixels of a cell in the picture of the whole map.
constexpr QRect CellRect(CellPosition cell)
{
    return {cell.column * CellSize, cell.row * CellSize, CellSize, CellSize};
}
