#pragma once

#include "command.h"

#include <QString>

// tessellon-map render FILE -o OUT.png: the map's picture as the editor
// shows it after Open Map. factor enlarges by whole pixels; size > 0 fits
// the picture into a size x size square instead. Returns 0 done, 1 failed
// (the reason on standard error, no output file left).
int RenderMap(const QString &fileName, const QString &output, int factor, int size, const Pictures &pictures);

extern const Command RenderEntry;
