#pragma once

#include "command.h"

#include "tiled/tiledformats.h"

#include <QString>

// tessellon-map export FILE -o OUT.tmx: the map as a Tiled map. The tileset
// picture goes beside an output file; standard output gets the map alone.
// Returns 0 done, 1 failed (the reason on standard error, no output file
// left).
int ExportMap(const QString &fileName, const QString &output, TiledFormat format);

// The tileset picture's file name, beside the exported map.
extern const QString TilesetFileName;

extern const Command ExportEntry;
