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

// Makes each text of map that equals the same text of like (its name, a
// cell's event) a copy of like's, which Qt shares instead of holding twice:
// states read one by one then take the memory that the states of a session,
// made from one another, take.
void ShareTexts(TileMap &map, const TileMap &like);
