#include "tiles.h"

#include "map/tilenames.h"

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
