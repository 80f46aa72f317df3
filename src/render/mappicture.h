#pragma once

#include "map/mapmodel.h"

#include <QImage>

// What the editor's canvas holds after Open Map: the grid drawn on a white
// image, then every cell drawn over it, 414 x 368 pixels. A cell whose type
// is no tile type is white.
QImage MapPicture(const MapCells &cells);
