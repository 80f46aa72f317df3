#pragma once

#include "map/mapmodel.h"
#include "map/mapresult.h"

#include <QString>

// How a map's failure reads on the tool's stderr.

// A failure as one line: "FILE:LINE: reason", or "FILE: reason" when no
// line applies.
QString ToolLine(const MapResult &result);

// Reads the map file into map, after a reset. Returns nothing, or its
// failure as a ToolLine.
QString ReadMapForTool(const QString &fileName, TileMap &map);
