#pragma once

#include "map/mapmodel.h"

#include <QImage>
#include <QString>

// The 23 x 23 picture of a tile type.
const QImage &TilePicture(int type);

// The name of a tile type, as a screen reader says it.
QString TileName(int type);

// The four tile pictures side by side, 92 x 23: the tileset of a map
// exported to Tiled.
QImage TilesetPicture();
