#pragma once

#include "rawmap.h"

#include "map/mapmodel.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The file of a map put together from the versions it was merged from: the
// name's line and each cell's line that one of sides holds as the map does
// are that side's bytes, as the merge keeps them; any other is written as
// the editor writes it.

struct ComposedMap
{
    QByteArray content;
    // Why content must not be written: a text the file cannot hold, a file
    // past the map's bound, or one that does not read back as the map.
    // Empty when it may.
    QString error;
};

// sides in the order their lines are preferred; null ones are passed over.
ComposedMap ComposeMap(const TileMap &map, const QList<const RawMap *> &sides);
