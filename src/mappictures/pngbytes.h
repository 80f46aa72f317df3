#pragma once

#include <QByteArray>
#include <QImage>

// The picture as PNG bytes.
QByteArray PngBytes(const QImage &picture);
