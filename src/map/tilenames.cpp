/*
 * Gives the word for a tile type from a table, and the plain number for unknown types.
 */
#include "tilenames.h"

#include "mapmodel.h"

#include <array>

QString TileTypeName(qint16 type)
{
    static const std::array<const char *, TileTypes> names = {"grass", "sand", "snow and ice", "water"};
    if (IsTileType(type))
        return QLatin1String(names[type]);
    return type == EmptyTile ? QStringLiteral("empty") : QString::number(type);
}
