/*
 * Holds the one map in a file-local object that other code reads through constant references and
 * changes through the functions here. Cell indexes are used unchecked, so callers must pass one
 * within the map.
 */
#include "currentmap.h"

namespace {

TileMap current;

} // namespace

const MapCells &Map = current.cells;
const QString &MapName = current.name;

const TileMap &CurrentMap()
{
    return current;
}

void SetCell(qint16 iTile, qint16 type, qint16 walkable, qint16 layer)
{
    MapCell &cell = current.cells[iTile];
    cell.FXType = type;
    cell.Walkable = walkable;
    cell.Layer = layer;
}

void SetTileAndWalkable(qint16 iTile, qint16 type, qint16 walkable)
{
    MapCell &cell = current.cells[iTile];
    cell.FXType = type;
    cell.Walkable = walkable;
}

void SetWalkable(qint16 iTile, qint16 walkable)
{
    current.cells[iTile].Walkable = walkable;
}

void SetLayer(qint16 iTile, qint16 layer)
{
    current.cells[iTile].Layer = layer;
}

void EraseCell(qint16 iTile)
{
    SetCell(iTile, EmptyTile, 0, 1);
}

void SetCellEvent(qint16 iTile, const QString &event)
{
    current.cells[iTile].Event = event;
}

void SetMapName(const QString &name)
{
    current.name = name;
}

void ResetMap()
{
    TileMap reset;
    reset.name = current.name;
    ReplaceMap(reset);
}

void ReplaceMap(const TileMap &map)
{
    // Assigns into the same object, so Map and MapName, bound to its members, show the new map at
    // once.
    current = map;
}
