/*
 * Turns the flip and rotation bits of a gid into words for a message, such as "flipped
 * horizontally and vertically"; a gid with none of the four bits gives an empty text.
 */
#include "tileflips.h"

#include <QStringList>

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
        // The last direction comes off first, so that three read "horizontally, vertically and
        // diagonally".
        const QString last = directions.takeLast();
        words = QStringLiteral("flipped ")
                + (directions.isEmpty() ? last : directions.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last);
    }
    // Only hexagonal maps use this bit, but it can be in any gid.
    if (gid & RotatedHexagonal120)
        words += (words.isEmpty() ? QString() : QStringLiteral(" and ")) + QStringLiteral("rotated by 120 degrees");
    return words;
}
