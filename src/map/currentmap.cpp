#include "currentmap.h"

namespace {

TileMap current;

// Changes one cell through edit and reports it when it now differs.
template<typename Edit>
void changeCell(qint16 iTile, Edit edit)
{
    MapCell &cell = current.cells[iTile];
    const MapCell before = cell;
    edit(cell);
    if (cell != before)
        emit MapReports::instance().changed({{{iTile, before, cell}}, false, {}, {}});
}

} // namespace

const MapCells &Map = current.cells;
const QString &MapName = current.name;

const TileMap &CurrentMap()
{
    return current;
}

MapReports &MapReports::instance()
{
    static MapReports reports;
    return reports;
}

void SetCell(qint16 iTile, qint16 type, qint16 walkable, qint16 layer)
{
    changeCell(iTile, [&](MapCell &cell) {
        cell.FXType = type;
        cell.Walkable = walkable;
        cell.Layer = layer;
    });
}

void SetTileAndWalkable(qint16 iTile, qint16 type, qint16 walkable)
{
    changeCell(iTile, [&](MapCell &cell) {
        cell.FXType = type;
        cell.Walkable = walkable;
    });
}

void SetWalkable(qint16 iTile, qint16 walkable)
{
    changeCell(iTile, [&](MapCell &cell) { cell.Walkable = walkable; });
}

void SetLayer(qint16 iTile, qint16 layer)
{
    changeCell(iTile, [&](MapCell &cell) { cell.Layer = layer; });
}

void EraseCell(qint16 iTile)
{
    SetCell(iTile, EmptyTile, 0, 1);
}

void SetCellEvent(qint16 iTile, const QString &event)
{
    changeCell(iTile, [&](MapCell &cell) { cell.Event = event; });
}

void SetMapName(const QString &name)
{
    if (name == current.name)
        return;
    const QString before = current.name;
    current.name = name;
    emit MapReports::instance().changed({{}, true, before, name});
}

void ResetMap()
{
    TileMap reset;
    reset.name = current.name;
    ReplaceMap(reset);
}

void ReplaceMap(const TileMap &map)
{
    MapChange change;
    for (qint16 i = 0; i < CellCount; ++i) {
        if (map.cells[i] != current.cells[i])
            change.cells.append({i, current.cells[i], map.cells[i]});
    }
    change.nameChanged = map.name != current.name;
    if (change.nameChanged) {
        change.nameBefore = current.name;
        change.nameAfter = map.name;
    }
    current = map;
    if (!change.cells.isEmpty() || change.nameChanged)
        emit MapReports::instance().changed(change);
}
