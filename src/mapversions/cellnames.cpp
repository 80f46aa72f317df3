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

namespace {

// Backslash, quote, and the control characters 0x00 to 0x1F and 0x7F to
// 0x9F; without a branch and in 16 bits, so that a loop over a text
// vectorises eight characters at a time.
quint16 needsEscape(char16_t u)
{
    return (u < 0x20) | (quint16(u - 0x7f) < 0x21) | (u == u'\\') | (u == u'"');
}

// Whether QuotedText leaves text as it is between its quotes.
bool isPlainText(QStringView text)
{
    // To the end without stopping: the compiler vectorises only a loop
    // without an exit.
    quint16 escaped = 0;
    for (const char16_t *u = text.utf16(), *end = u + text.size(); u != end; ++u)
        escaped |= needsEscape(*u);
    return escaped == 0;
}

} // namespace

QString QuotedText(const QString &text)
{
    // Most texts need no escape: one copy then.
    if (isPlainText(text))
        return u'"' + text + u'"';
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
