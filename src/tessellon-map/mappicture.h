#pragma once

#include "map/mapmodel.h"

#include <QImage>

// The pictures the tool makes of a map.

// What the editor's canvas holds after Open Map of the map with these cells:
// the grid drawn on a white image, then every cell drawn over it, 414 x 368
// pixels.
QImage MapPicture(const MapCells &cells);

// Every pixel made a factor x factor block of its own colour.
QImage Enlarged(const QImage &picture, int factor);

// The picture fitted into a size x size square, aspect kept: smoothly
// reduced when it is larger, enlarged by the largest whole factor that fits
// when it is smaller.
QImage Fitted(const QImage &picture, int size);

// The four tile pictures side by side, 92 x 23: the tileset of an exported map.
QImage TilesetPicture();
