#pragma once

#include "command.h"

#include <QString>

// tessellon-map textconv FILE: prints the map's text for git (textconv.h)
// to standard output. Returns 0, or 1 when standard output cannot take it.
int TextConvCommand(const QString &fileName);

extern const Command TextConvEntry;
