#pragma once

#include "externaltileset.h"
#include "tiledformats.h"

#include "map/mapsize.h"
#include "map/mapmodel.h"
#include "map/mapresult.h"

#include <QByteArray>
#include <QString>


// The most bytes of a Tiled file that import reads.
constexpr qint64 LargestTiledFile = 64 * 1024 * 1024;

// The most bytes an export adds around a map's texts: the 288 cells'
// rectangles with their layer and walkable properties, the tile layer and
// the tileset with the path of its picture.
constexpr qint64 LargestTiledFrame = 1024 * 1024;

// Every map a map file can hold goes to Tiled and back: its texts grow at
// most six times, a '"' into "&quot;" in XML (JSON takes at most three
// bytes a character: a control character becomes "%01", a "€" UTF-8).
static_assert(6 * LargestMapFile + LargestTiledFrame <= LargestTiledFile,
              "the largest map must export to a Tiled file that import reads");

// The map of a Tiled map in content, into map, which is reset first. A
// failure names the line of the content it is about, where there is one;
// one in a tileset file also names that file. What import filled in by
// itself is in the result's notes. An external tileset is read through
// readTileset; without one it is refused.
MapResult ImportTiled(const QByteArray &content, TiledFormat format, TileMap &map,
                      const TilesetReader &readTileset = {});

// ImportTiled from a file, in the format its name asks for, with an
// external tileset relative to it.
MapResult ImportTiledFile(const QString &fileName, TileMap &map);

// map as a Tiled map whose tileset picture is the file tilesetImage.
QByteArray ExportTiled(TiledFormat format, const TileMap &map, const QString &tilesetImage);
