#pragma once

#include "tiled/tiledfile.h"

#include <QString>
#include <QStringList>

// The four commands of tessellon-map. Each returns the exit status: 0 done,
// 1 failed (the reason is on standard error, no output file is left). An
// output of StandardOutput (output.h) writes the result there instead.

int CheckMaps(const QStringList &fileNames);

// factor enlarges by whole pixels; size > 0 fits the picture into a
// size x size square instead.
int RenderMap(const QString &fileName, const QString &output, int factor, int size);

// The tileset picture goes beside an output file; standard output gets the
// map alone.
int ExportMap(const QString &fileName, const QString &output, TiledFormat format);

// What import fills in by itself is named on standard error; strict refuses
// it instead.
int ImportMap(const QString &fileName, const QString &output, bool strict);

// The tileset picture's file name, beside the exported map.
extern const QString TilesetFileName;
