#include "tiles.h"

#include "map/tilenames.h"

#include <QPainter>

#include <array>

const QImage &TilePicture(int type)
{
    static const std::array<QImage, TileTypes> pictures = [] {
        std::array<QImage, TileTypes> loaded;
        for (int k = 0; k < TileTypes; ++k)
            loaded[k] = QImage(QStringLiteral(":/assets/tile%1.png").arg(k)).convertToFormat(QImage::Format_RGB32);
        return loaded;
    }();
    return pictures.at(type);
}

QString TileName(int type)
{
    QString name = TileTypeName(qint16(type));
    name[0] = name[0].toUpper();
    return name;
}

QImage TilesetPicture()
{
    QImage tileset(TileTypes * CellSize, CellSize, QImage::Format_RGB32);
    // A PNG carries the picture's resolution, which Qt takes from the screen
    // where there is one: fixed at its own 100 dpi without a screen, the
    // bytes are the same wherever they are made.
    constexpr int DotsPerMetre = 3937;
    tileset.setDotsPerMeterX(DotsPerMetre);
    tileset.setDotsPerMeterY(DotsPerMetre);
    QPainter painter(&tileset);
    for (int k = 0; k < TileTypes; ++k)
        painter.drawImage(k * CellSize, 0, TilePicture(k));
    return tileset;
}
