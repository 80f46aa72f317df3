#pragma once

#include "mapmodel.h"
#include "mapread.h"
#include "mapresult.h"

#include <QString>

class QIODevice;

// The ".cms" map file: the map name on line 1, then one line per cell,
// "FXType:Walkable:Layer" with ",Event" behind it when the cell has an event.
// Text is Windows-1252 (maptext.h), lines end in CR LF. mapread.h reads it.

// Writes map to an open device. A map whose file would take more than
// LargestMapFile (mapsize.h) is refused, and nothing is written.
MapResult WriteMap(QIODevice &device, const TileMap &map);

// Writes map to Filename with SaveWhole: the file is replaced whole, or on
// failure stays as it was.
MapResult WriteMapFile(const QString &Filename, const TileMap &map);

// Appends the line of cell to content as the writer writes every cell's,
// its line end included, and its event behind a comma when it has one.
void AppendCellLine(QByteArray &content, const MapFileCell &cell);
