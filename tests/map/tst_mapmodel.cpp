/*
 * Checks how a map cell becomes a tile index and how an event's text yields its kind and payload.
 * Qt Test runs each test slot once per row of the slot with the same name plus _data, so a new
 * case needs only a new row there. QFETCH looks columns up by name and needs the type they were
 * added with.
 */
#include "map/mapmodel.h"

#include <QTest>

class tst_MapModel : public QObject
{
    Q_OBJECT

private slots:
    void getTile_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("index");
        QTest::newRow("top left") << 0 << 0 << 0;
        QTest::newRow("top right") << 17 << 0 << 17;
        QTest::newRow("second row") << 0 << 1 << 18;
        // Tiles count along a row, 18 to a row: 15 * 18 + 17 = 287.
        QTest::newRow("bottom right") << 17 << 15 << 287;
    }
    void getTile()
    {
        QFETCH(int, column);
        QFETCH(int, row);
        QFETCH(int, index);
        QCOMPARE(GetTile(qint16(column), qint16(row)), qint16(index));
    }

    void contains_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected");
        QTest::newRow("comma") << "1,MSG=Hi" << 1;
        QTest::newRow("none") << "3" << 0;
        QTest::newRow("empty") << "" << 0;
    }
    void contains()
    {
        QFETCH(QString, text);
        QFETCH(int, expected);
        QCOMPARE(Contains(text, QStringLiteral(",")), qint16(expected));
    }

    void eventKindAndPayload_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<EventForm>("kind");
        QTest::addColumn<QString>("payload");
        QTest::newRow("empty") << "" << EventForm::None << "";
        QTest::newRow("message") << "MSG=Hello" << EventForm::Message << "Hello";
        QTest::newRow("empty payload") << "MSG=" << EventForm::Message << "";
        // Without an equals sign the whole text is the payload, whereas "MSG=" above gives an
        // empty one.
        QTest::newRow("no equals") << "MSG" << EventForm::Message << "MSG";
        QTest::newRow("warp, second equals kept") << "WARP=a=b" << EventForm::Warp << "a=b";
        // The first three letters settle the kind: WARNING shares just "WAR" with WARP, and DAMP
        // just "DAM" with DAMAGE.
        QTest::newRow("WARNING is a warp") << "WARNING" << EventForm::Warp << "WARNING";
        QTest::newRow("DAMP is damage") << "DAMP" << EventForm::Damage << "DAMP";
        QTest::newRow("damage") << "DAMAGE=10" << EventForm::Damage << "10";
        // Kinds are case-sensitive, yet the payload is still split off when the kind is
        // unrecognised.
        QTest::newRow("lower case") << "msg=hi" << EventForm::Unrecognised << "hi";
        QTest::newRow("short") << "MS" << EventForm::Unrecognised << "MS";
    }
    void eventKindAndPayload()
    {
        QFETCH(QString, text);
        QFETCH(EventForm, kind);
        QFETCH(QString, payload);
        QCOMPARE(EventKind(text), kind);
        QCOMPARE(EventPayload(text), payload);
    }
};

QTEST_APPLESS_MAIN(tst_MapModel)
#include "tst_mapmodel.moc"
