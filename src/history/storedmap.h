#pragma once

#include "map/mapmodel.h"

#include <QByteArray>

#include <optional>

// A map state as the history store keeps it: every cell and the name exactly,
// compressed. Not the map file's text, which cannot hold every character an
// event or a name may have.
QByteArray StoredMap(const TileMap &map);

// The map of StoredMap's bytes, or nothing when they are not such bytes.
std::optional<TileMap> MapFromStored(const QByteArray &stored);
