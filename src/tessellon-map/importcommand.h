#pragma once

#include "command.h"

#include <QString>

// tessellon-map import IN.tmx -o OUT.cms: a Tiled map made by export back
// into a map file. What import fills in by itself is named on standard
// error; strict refuses it instead. Returns 0 done, 1 failed (the reason on
// standard error, no output file left).
int ImportMap(const QString &fileName, const QString &output, bool strict);

extern const Command ImportEntry;
