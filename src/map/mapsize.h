#pragma once

#include "mapmodel.h"

#include <QString>
#include <QStringView>
#include <QtGlobal>

// The bytes a map takes as a file, and their bound.

// The most bytes a map's file, its 289 lines as WriteMap writes them, may
// take: far above any real map (288 events of 29,000 characters each), and
// low enough that the largest map, its texts grown six times by the escapes
// of XML and JSON, still goes to Tiled and back. The reader reads nothing
// past it.
constexpr qint64 LargestMapFile = 8 * 1024 * 1024;

// The bytes map's file takes as WriteMap writes it, counted rather than
// encoded: one byte a character of its texts.
qint64 MapFileSize(const TileMap &map);

// MapFileSize of map with the event of cell i, or the name, replaced: what
// storing a text would make of the file, asked before the text is stored.
qint64 MapFileSizeWithEvent(const TileMap &map, qint16 i, QStringView event);
qint64 MapFileSizeWithName(const TileMap &map, QStringView name);

// Why a map whose file would take size bytes cannot be saved, naming the
// bound.
QString MapTooLargeReason(qint64 size);
