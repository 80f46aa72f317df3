// The one way to change the editor's map: each operation, the map before and
// after, and what it reports.

#include "map/currentmap.h"

#include <QSignalSpy>
#include <QTest>

#include <functional>

namespace {

// Cell 5 painted with a message, every other cell empty, named "Before".
TileMap startingMap()
{
    TileMap map;
    map.cells[5] = {1, 2, 3, QStringLiteral("MSG=x")};
    map.name = QStringLiteral("Before");
    return map;
}

TileMap withCell5(const MapCell &cell)
{
    TileMap map = startingMap();
    map.cells[5] = cell;
    return map;
}

TileMap named(const QString &name)
{
    TileMap map = startingMap();
    map.name = name;
    return map;
}

TileMap otherMap()
{
    TileMap map;
    map.cells[0] = {0, 3, 9, QString()};
    map.name = QStringLiteral("Other");
    return map;
}

using Operation = std::function<void()>;

} // namespace

Q_DECLARE_METATYPE(Operation)
Q_DECLARE_METATYPE(TileMap)

class tst_CurrentMap : public QObject
{
    Q_OBJECT

private slots:
    void operations_data()
    {
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<TileMap>("after");
        QTest::addColumn<QList<qint16>>("cellsReported");
        QTest::addColumn<bool>("nameReported");
        const QString event = QStringLiteral("MSG=x");

        QTest::newRow("paint") << Operation([] { SetCell(5, 0, 0, 7); }) << withCell5({0, 0, 7, event})
                               << QList<qint16>{5} << false;
        QTest::newRow("paint as it is") << Operation([] { SetCell(5, 2, 1, 3); }) << startingMap()
                                        << QList<qint16>{} << false;
        QTest::newRow("tile and walkable") << Operation([] { SetTileAndWalkable(5, 3, 0); })
                                           << withCell5({0, 3, 3, event}) << QList<qint16>{5} << false;
        QTest::newRow("walkable") << Operation([] { SetWalkable(5, 0); }) << withCell5({0, 2, 3, event})
                                  << QList<qint16>{5} << false;
        QTest::newRow("layer") << Operation([] { SetLayer(5, 9); }) << withCell5({1, 2, 9, event})
                               << QList<qint16>{5} << false;
        QTest::newRow("erase keeps the event") << Operation([] { EraseCell(5); })
                                               << withCell5({0, EmptyTile, 1, event}) << QList<qint16>{5} << false;
        QTest::newRow("event") << Operation([] { SetCellEvent(5, QStringLiteral("WARP=y")); })
                               << withCell5({1, 2, 3, QStringLiteral("WARP=y")}) << QList<qint16>{5} << false;
        QTest::newRow("name") << Operation([] { SetMapName(QStringLiteral("After")); }) << named("After")
                              << QList<qint16>{} << true;
        QTest::newRow("name as it is") << Operation([] { SetMapName(QStringLiteral("Before")); }) << startingMap()
                                       << QList<qint16>{} << false;
        QTest::newRow("reset keeps the name") << Operation([] { ResetMap(); }) << withCell5(MapCell())
                                              << QList<qint16>{5} << false;
        QTest::newRow("replace") << Operation([] { ReplaceMap(otherMap()); }) << otherMap()
                                 << QList<qint16>{0, 5} << true;
        QTest::newRow("replace by the same") << Operation([] { ReplaceMap(startingMap()); }) << startingMap()
                                             << QList<qint16>{} << false;
    }
    void operations()
    {
        QFETCH(Operation, operation);
        QFETCH(TileMap, after);
        QFETCH(QList<qint16>, cellsReported);
        QFETCH(bool, nameReported);
        const TileMap before = startingMap();
        ReplaceMap(before);
        QSignalSpy reports(&MapReports::instance(), &MapReports::changed);

        operation();

        QVERIFY(CurrentMap() == after);
        QCOMPARE(Map, after.cells);
        QCOMPARE(MapName, after.name);
        QCOMPARE(reports.size(), cellsReported.isEmpty() && !nameReported ? 0 : 1);
        if (reports.isEmpty())
            return;
        const auto change = reports.first().first().value<MapChange>();
        QList<qint16> reported;
        for (const CellChange &cell : change.cells) {
            reported << cell.index;
            QVERIFY(cell.before == before.cells[cell.index]);
            QVERIFY(cell.after == after.cells[cell.index]);
        }
        QCOMPARE(reported, cellsReported);
        QCOMPARE(change.nameChanged, nameReported);
        if (nameReported) {
            QCOMPARE(change.nameBefore, before.name);
            QCOMPARE(change.nameAfter, after.name);
        }
    }
};

QTEST_APPLESS_MAIN(tst_CurrentMap)
#include "tst_currentmap.moc"
