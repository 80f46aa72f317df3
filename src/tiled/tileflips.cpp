#include "tileflips.h"

#include <QStringList>

namespace {

// What Tiled's rotations (Z, Shift+Z) leave in the bits, as a user did it.
QString rotation(quint32 gid)
{
    switch (gid & (FlippedHorizontally | FlippedVertically | FlippedDiagonally)) {
    case FlippedHorizontally | FlippedDiagonally:
        return QStringLiteral(" (rotated 90 degrees clockwise)");
    case FlippedVertically | FlippedDiagonally:
        return QStringLiteral(" (rotated 90 degrees counterclockwise)");
    case FlippedHorizontally | FlippedVertically:
        return QStringLiteral(" (rotated 180 degrees)");
    default:
        return {};
    }
}

} // namespace

QString FlipWords(quint32 gid)
{
    QStringList directions;
    if (gid & FlippedHorizontally)
        directions << QStringLiteral("horizontally");
    if (gid & FlippedVertically)
        directions << QStringLiteral("vertically");
    if (gid & FlippedDiagonally)
        directions << QStringLiteral("diagonally");
    QString words;
    if (!directions.isEmpty()) {
        const QString last = directions.takeLast();
        words = QStringLiteral("flipped ")
                + (directions.isEmpty() ? last : directions.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last)
                + rotation(gid);
    }
    // Only hexagonal maps use this bit, but it can be in any gid.
    if (gid & RotatedHexagonal120)
        words += (words.isEmpty() ? QString() : QStringLiteral(" and ")) + QStringLiteral("rotated by 120 degrees");
    return words;
}
