/*
 * Puts cell indexes into words for messages, with column and row worked out from the index by
 * TilePosition.
 */
#include "cellwords.h"

#include "map/mapmodel.h"

namespace {

constexpr int LongestList = 6;

QString position(int index)
{
    const CellPosition at = TilePosition(qint16(index));
    return QStringLiteral("%1 (column %2, row %3)").arg(index).arg(at.column).arg(at.row);
}

} // namespace

QString CellName(int index)
{
    return QStringLiteral("cell ") + position(index);
}

QString CellList(const QList<int> &indexes)
{
    if (indexes.size() == 1)
        return CellName(indexes.first());
    QStringList named;
    for (int index : indexes.mid(0, LongestList))
        named << position(index);
    // Eight cells give six names "and 2 more".
    if (indexes.size() > LongestList)
        return QStringLiteral("cells %1 and %2 more").arg(named.join(QStringLiteral(", "))).arg(indexes.size() - LongestList);
    // The last name is taken off for the "and", so the list must not be empty.
    const QString last = named.takeLast();
    return QStringLiteral("cells %1 and %2").arg(named.join(QStringLiteral(", ")), last);
}
