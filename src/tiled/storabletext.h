#pragma once

#include "map/mapmodel.h"

#include <QString>

// Why a text of map (its name, an event) cannot go into a map file, whose
// texts are Windows-1252, naming the cell and the character; or nothing.
// Import asks before anything is written, so that the message is about the
// Tiled map and the cell a Tiled user can find.
QString UnstorableText(const TileMap &map);
