#pragma once

#include "command.h"

#include <QStringList>

// tessellon-map check FILE...: reads each map as the editor does and names
// every bad one on standard error. Returns 0 when all are good, 1 when any
// is bad.
int CheckMaps(const QStringList &fileNames);

extern const Command CheckEntry;
