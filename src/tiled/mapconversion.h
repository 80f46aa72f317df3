#pragma once

#include "tileddocument.h"

#include <QStringList>

#include "map/mapmodel.h"

// How a Tessellon map is laid out as a Tiled map (docs/tiled.md): an
// orthogonal 18 x 16 map of 23 x 23 tiles, one tileset of the four tile
// pictures, the tile layer "Tiles" with the picture of the map, and the
// hidden object layer "Cells" with one rectangle per cell carrying its
// walkable flag, layer and event; the map name is a property of the map.

extern const QString TilesetName;
extern const QString TileLayerName;
extern const QString CellLayerName;

// The custom properties: of the map, and of each cell's object.
extern const QString NameProperty;
extern const QString WalkableProperty;
extern const QString LayerProperty;
extern const QString EventProperty;

// map as a Tiled map whose tileset picture is the file tilesetImage,
// relative to the map.
TiledDocument TiledFromMap(const TileMap &map, const QString &tilesetImage);

// Why a map with this orientation, size and tile size cannot be a
// Tessellon map, or nothing. The readers ask this before reading layers.
QString CheckMapGeometry(const TiledDocument &document);

// Why a layer of this size cannot be part of the map, or nothing.
QString CheckLayerSize(const QString &layerName, int width, int height);

// Stores a Tiled map into map, which the caller has reset. Returns why the
// Tiled map cannot be taken, or nothing; the map may then hold part of it.
// Whatever it fills in by itself (a missing layer, rectangle or property) is
// added to notes, each kind once with the cells it concerns.
QString MapFromTiled(const TiledDocument &document, TileMap &map, QStringList &notes);
