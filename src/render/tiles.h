#pragma once

#include <QImage>
#include <QString>
#include <QtGlobal>

// The four tile types of the palette: 0 grass, 1 sand, 2 snow and ice, 3 water.
constexpr int TileTypes = 4;

constexpr bool IsTileType(int type)
{
    return type >= 0 && type < TileTypes;
}

// The 23 x 23 picture of a tile type.
const QImage &TilePicture(int type);

// The name of a tile type, as a screen reader says it.
QString TileName(int type);
