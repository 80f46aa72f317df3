/*
 * Plain arithmetic on cell indices and prefix tests on event texts, sharing no state and checking
 * no ranges.
 */
#include "mapmodel.h"

qint16 GetTile(qint16 x, qint16 y)
{
    // Column 2 of row 1 is 1 * 18 + 2 = 20.
    return qint16(y * MapColumns + x);
}

CellPosition TilePosition(qint16 iTile)
{
    return {qint16(iTile % MapColumns), qint16(iTile / MapColumns)};
}

qint16 Contains(const QString &text, const QString &find)
{
    // Without the first test, an empty find would match an empty text.
    return !text.isEmpty() && text.contains(find, Qt::CaseSensitive) ? 1 : 0;
}

EventForm EventKind(const QString &text)
{
    if (text.isEmpty())
        return EventForm::None;
    const QStringView head = QStringView(text).left(3);
    if (head == u"MSG")
        return EventForm::Message;
    if (head == u"WAR")
        return EventForm::Warp;
    if (head == u"DAM")
        return EventForm::Damage;
    return EventForm::Unrecognised;
}

QString EventPayload(const QString &text)
{
    const qsizetype equals = text.indexOf(u'=');
    // Later equals signs stay: "MSG=a=b" gives "a=b".
    return equals < 0 ? text : text.mid(equals + 1);
}
