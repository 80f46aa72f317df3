/*
 * Scales pictures to output sizes, with hard pixel edges when growing and blended ones when
 * shrinking.
 */
#include "toolpictures.h"

QImage Enlarged(const QImage &picture, int factor)
{
    return picture.scaled(picture.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

QImage Fitted(const QImage &picture, int size)
{
    const QSize square(size, size);
    if (picture.width() > size || picture.height() > size)
        return picture.scaled(square, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // A 100 x 60 picture in 256 gets min(2, 4) = 2, so 200 x 120.
    return Enlarged(picture, qMin(size / picture.width(), size / picture.height()));
}
