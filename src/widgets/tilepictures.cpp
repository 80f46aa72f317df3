/*
 * Loads the four tile pictures from the program's resources on first use and hands out references
 * to them, beside the tiles' names and the window icon.
 */
#include "tilepictures.h"

#include <QIcon>

#include <array>

const QImage &TilePicture(int type)
{
    static const std::array<QImage, 4> pictures = [] {
        std::array<QImage, 4> loaded;
        for (int k = 0; k < 4; ++k)
            loaded[k] = QImage(QStringLiteral(":/assets/tile%1.png").arg(k)).convertToFormat(QImage::Format_RGB32);
        return loaded;
    }();
    // at() throws std::out_of_range for a type outside 0 to 3.
    return pictures.at(type);
}

QString TileName(int type)
{
    static const std::array<const char *, 4> names = {"Grass", "Sand", "Snow and ice", "Water"};
    return QLatin1String(names.at(type));
}

QIcon EditorIcon()
{
    return QIcon(QStringLiteral(":/assets/icon.png"));
}
