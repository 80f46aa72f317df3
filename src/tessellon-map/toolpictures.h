#pragma once

#include <QImage>

// The pictures the tool makes besides the map's own (render/mappicture.h):
// the map's picture at other sizes, and the tileset of an exported map.

// Every pixel made a factor x factor block of its own colour.
QImage Enlarged(const QImage &picture, int factor);

// The picture fitted into a size x size square, aspect kept: smoothly
// reduced when it is larger, enlarged by the largest whole factor that fits
// when it is smaller.
QImage Fitted(const QImage &picture, int size);

// The four tile pictures side by side, 92 x 23: the tileset of an exported map.
QImage TilesetPicture();
