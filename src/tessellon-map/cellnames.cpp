#include "cellnames.h"

int CellLine(qint16 cell)
{
    return cell + 2;
}

QString CellLabel(qint16 cell)
{
    const CellPosition position = TilePosition(cell);
    return QStringLiteral("cell %1 (column %2, row %3, line %4)")
        .arg(cell)
        .arg(position.column)
        .arg(position.row)
        .arg(CellLine(cell));
}

QString TileName(qint16 type)
{
    switch (type) {
    case 0:
        return QStringLiteral("grass");
    case 1:
        return QStringLiteral("sand");
    case 2:
        return QStringLiteral("snow and ice");
    case 3:
        return QStringLiteral("water");
    case EmptyTile:
        return QStringLiteral("empty");
    default:
        return QString::number(type);
    }
}

QString QuotedText(const QString &text)
{
    QString quoted(u'"');
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\\' || u == u'"')
            quoted += u'\\' + QString(c);
        else if (u == u'\r')
            quoted += QStringLiteral("\\r");
        else if (u == u'\n')
            quoted += QStringLiteral("\\n");
        else if (u == u'\t')
            quoted += QStringLiteral("\\t");
        else if (u < 0x20 || (u >= 0x7f && u < 0xa0))
            quoted += QStringLiteral("\\x%1").arg(int(u), 2, 16, QLatin1Char('0'));
        else
            quoted += c;
    }
    return quoted + u'"';
}
