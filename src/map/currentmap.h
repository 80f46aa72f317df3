#pragma once

#include "mapmodel.h"

#include <QList>
#include <QObject>

// The editor's one map, alive for the whole run, and the only ways to change
// it. Map and MapName are its cells and its name under the design's names,
// read-only: every change goes through an operation below, which reports
// what it changed.

extern const MapCells &Map;
extern const QString &MapName;

// The whole map as a value.
const TileMap &CurrentMap();

// One cell of the map before and after an operation.
struct CellChange
{
    qint16 index = 0;
    MapCell before;
    MapCell after;
};

// What one operation changed: the cells that differ afterwards, and the name
// when it differs. Nothing is reported for an operation that changed nothing.
struct MapChange
{
    QList<CellChange> cells;
    bool nameChanged = false;
    QString nameBefore;
    QString nameAfter;
};

Q_DECLARE_METATYPE(MapChange)

// Reports each change of the map after it is made. The reports carry data
// only: whoever changes a cell also draws it, when and where it is drawn.
class MapReports : public QObject
{
    Q_OBJECT

public:
    static MapReports &instance();

signals:
    void changed(const MapChange &change);
};

// Painting: the tile type, the walkable flag and the layer of a cell.
void SetCell(qint16 iTile, qint16 type, qint16 walkable, qint16 layer);
// The tile type and the walkable flag, as a random pattern sets them.
void SetTileAndWalkable(qint16 iTile, qint16 type, qint16 walkable);
void SetWalkable(qint16 iTile, qint16 walkable);
void SetLayer(qint16 iTile, qint16 layer);
// The empty tile, not walkable, layer 1; the event is kept.
void EraseCell(qint16 iTile);
void SetCellEvent(qint16 iTile, const QString &event);
void SetMapName(const QString &name);
// Every cell becomes the empty cell; the name is left alone.
void ResetMap();
void ReplaceMap(const TileMap &map);
