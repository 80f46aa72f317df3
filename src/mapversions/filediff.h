#pragma once

#include "mapdiff.h"
#include "rawmap.h"

#include "map/mapresult.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// diff OLD NEW as data: the two files as read and what changed from one to
// the other, for the tool to print and draw. /dev/null or an empty file on
// either side stands for a map that does not exist. A side may be a pipe,
// or standard input ("-"), read within the map's bound as a file is.

enum class DiffFormat { Words, Json };

struct FileDiff
{
    // No map for a side that does not exist.
    std::optional<RawMap> before;
    std::optional<RawMap> after;
    // Why each side that exists is no map; the maps are not compared then.
    QList<MapResult> failures;
    MapDiff diff;
};

FileDiff DiffFiles(const QString &before, const QString &after);

// The difference in words for people or in JSON for programs (mapdiff.h).
QByteArray DiffText(const FileDiff &diff, DiffFormat format);
