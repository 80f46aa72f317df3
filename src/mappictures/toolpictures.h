#pragma once

#include <QImage>

// The map's picture (render/mappicture.h) at the sizes render makes.

// Every pixel made a factor x factor block of its own colour.
QImage Enlarged(const QImage &picture, int factor);

// The picture fitted into a size x size square, aspect kept: smoothly
// reduced when it is larger, enlarged by the largest whole factor that fits
// when it is smaller.
QImage Fitted(const QImage &picture, int size);
