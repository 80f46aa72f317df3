#pragma once

#include "mapmodel.h"

#include <QString>

// The editor's one map, alive for the whole run, and the only ways to change
// it. Map and MapName are its cells and its name under the design's names,
// read-only: every change goes through an operation below. Undo sees the
// changes by steps (mapstep.h), not one by one.

extern const MapCells &Map;
extern const QString &MapName;

// The whole map as a value.
const TileMap &CurrentMap();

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
