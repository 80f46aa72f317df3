/*
 * Draws maps and tiles as images at the tiles' native size. MapPicture paints the whole map and
 * TilesetPicture lays the tiles in one row, both from the same table of tile images, while
 * Enlarged and Fitted only rescale an image that is already finished.
 */
#include "mappicture.h"

#include <QPainter>

#include <array>

namespace {

constexpr int TileTypes = 4;

const QImage &tilePicture(int type)
{
    // Loaded once, on the first call, and kept for later ones. at() below throws for a type
    // outside 0 to 3, so callers check the range first.
    static const std::array<QImage, TileTypes> pictures = [] {
        std::array<QImage, TileTypes> loaded;
        for (int k = 0; k < TileTypes; ++k)
            loaded[k] = QImage(QStringLiteral(":/tessellon-map/tile%1.png").arg(k)).convertToFormat(QImage::Format_RGB32);
        return loaded;
    }();
    return pictures.at(type);
}

QRect cellRect(int index)
{
    const CellPosition at = TilePosition(qint16(index));
    return {at.column * CellSize, at.row * CellSize, CellSize, CellSize};
}

// The editor's grid: a vertical and a horizontal line every 23 pixels from 0.
void drawGrid(QPainter &painter, QSize size)
{
    // One loop serves both directions, so it runs to the longer side. On a 414 x 368 picture the
    // horizontal lines at 391 and 414 fall below the image and are clipped.
    for (int p = 0; p <= size.width() || p <= size.height(); p += CellSize) {
        painter.fillRect(p, 0, 1, size.height(), Qt::black);
        painter.fillRect(0, p, size.width(), 1, Qt::black);
    }
}

} // namespace

QImage MapPicture(const MapCells &cells)
{
    QImage picture(MapColumns * CellSize, MapRows * CellSize, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    drawGrid(painter, picture.size());
    for (int i = 0; i < CellCount; ++i) {
        // A type without a picture, negative or 4 and above, becomes a white cell. Its rectangle
        // starts on the grid lines at its left and top, so the fill covers them too.
        const qint16 type = cells[i].FXType;
        if (type >= 0 && type < TileTypes)
            painter.drawImage(cellRect(i).topLeft(), tilePicture(type));
        else
            painter.fillRect(cellRect(i), Qt::white);
    }
    return picture;
}

QImage Enlarged(const QImage &picture, int factor)
{
    return picture.scaled(picture.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

QImage Fitted(const QImage &picture, int size)
{
    const QSize square(size, size);
    if (picture.width() > size || picture.height() > size)
        return picture.scaled(square, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // Whole-number division: 414 x 368 in a square of 1000 gives 2 and 2, so 828 x 736. Neither
    // side exceeds size here, so the factor is at least 1; the picture must not be empty, as its
    // sides are divisors.
    return Enlarged(picture, qMin(size / picture.width(), size / picture.height()));
}

QImage TilesetPicture()
{
    QImage tileset(TileTypes * CellSize, CellSize, QImage::Format_RGB32);
    QPainter painter(&tileset);
    for (int k = 0; k < TileTypes; ++k)
        painter.drawImage(k * CellSize, 0, tilePicture(k));
    return tileset;
}
