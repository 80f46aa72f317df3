/*
 * Encodes an image as PNG in memory, with no file involved.
 */
#include "pngbytes.h"

#include <QBuffer>
#include <QImageWriter>

QByteArray PngBytes(const QImage &picture)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "png").write(picture);
    return buffer.data();
}
