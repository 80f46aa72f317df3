#pragma once

#include <QString>
#include <QtGlobal>

#include <array>

// A map: a fixed 18 x 16 grid of cells plus its name.

constexpr qint16 MapColumns = 18;
constexpr qint16 MapRows = 16;
constexpr qint16 CellCount = MapColumns * MapRows;
constexpr qint16 CellSize = 23;
constexpr qint16 EmptyTile = 5;

// The four tile types of the palette: 0 grass, 1 sand, 2 snow and ice, 3 water.
constexpr int TileTypes = 4;

constexpr bool IsTileType(int type)
{
    return type >= 0 && type < TileTypes;
}

struct MapCell
{
    qint16 Walkable = 0;
    qint16 FXType = EmptyTile;
    qint16 Layer = 1;
    QString Event;

    friend bool operator==(const MapCell &a, const MapCell &b)
    {
        return a.Walkable == b.Walkable && a.FXType == b.FXType && a.Layer == b.Layer && a.Event == b.Event;
    }
    friend bool operator!=(const MapCell &a, const MapCell &b) { return !(a == b); }
};

using MapCells = std::array<MapCell, CellCount>;

// A whole map as a value: its cells, by cell index, and its name.
struct TileMap
{
    MapCells cells;
    QString name;

    friend bool operator==(const TileMap &a, const TileMap &b) { return a.name == b.name && a.cells == b.cells; }
    friend bool operator!=(const TileMap &a, const TileMap &b) { return !(a == b); }
};

// A cell's place in the grid, counted from 0 at the top left.
struct CellPosition
{
    qint16 column = 0;
    qint16 row = 0;
};

// Cell index of column x and row y; callers keep to the grid.
qint16 GetTile(qint16 x, qint16 y);

// Column and row of cell iTile, the inverse of GetTile.
CellPosition TilePosition(qint16 iTile);

// 1 when find occurs in text, 0 otherwise (an empty text gives 0).
qint16 Contains(const QString &text, const QString &find);

enum class EventForm { None, Message, Warp, Damage, Unrecognised };

// The kind of an event text, decided by its first three characters.
EventForm EventKind(const QString &text);

// Everything after the first "=", or the whole text when it has none.
QString EventPayload(const QString &text);
