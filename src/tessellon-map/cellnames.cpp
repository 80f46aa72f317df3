/*
 * Turns cell numbers, tile types and free text into the words used in messages.
 */
#include "cellnames.h"

#include <algorithm>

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
    // A type without a name shows as its number, so the result is never empty.
    default:
        return QString::number(type);
    }
}

namespace {

bool needsEscape(char16_t u)
{
    // Must hold for the same characters that the loop in QuotedText rewrites: one missing here
    // would slip through the shortcut unescaped.
    return u == u'\\' || u == u'"' || u < 0x20 || (u >= 0x7f && u < 0xa0);
}

} // namespace

QString QuotedText(const QString &text)
{
    // Most texts need no escape: one copy then.
    if (std::none_of(text.utf16(), text.utf16() + text.size(), needsEscape))
        return u'"' + text + u'"';
    QString quoted(u'"');
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // The backslash is escaped as well as the quote, so that an escape cannot be mistaken for
        // text that holds the same characters. Controls without a letter of their own get two hex
        // digits: 0x07 gives \x07.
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
