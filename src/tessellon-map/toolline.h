#pragma once

#include "map/mapmodel.h"
#include "map/mapresult.h"
#include "mapversions/mergefiles.h"

#include <QString>

// How a map's failure reads on the tool's stderr.

// A failure as one line: "FILE:LINE: reason", or "FILE: reason" when no
// line applies.
QString ToolLine(const MapResult &result);

// A version of a merge that is no map, named as name and its side, so that
// git's temporary files need not be: "island.cms (theirs):152: reason".
QString SideFailureLine(MergeInputFailure failure, const QString &name);

// Reads the map file into map, after a reset. Returns nothing, or its
// failure as a ToolLine.
QString ReadMapForTool(const QString &fileName, TileMap &map);
