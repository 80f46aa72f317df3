// The one way to change the editor's map: each operation, the map before and
// after; and the steps that group the operations, reported once when the
// outermost ends, never when they changed nothing.

#include "map/currentmap.h"
#include "map/mapstep.h"

#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <list>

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
        const QString event = QStringLiteral("MSG=x");

        QTest::newRow("paint") << Operation([] { SetCell(5, 0, 0, 7); }) << withCell5({0, 0, 7, event});
        QTest::newRow("paint as it is") << Operation([] { SetCell(5, 2, 1, 3); }) << startingMap();
        QTest::newRow("tile and walkable") << Operation([] { SetTileAndWalkable(5, 3, 0); })
                                           << withCell5({0, 3, 3, event});
        QTest::newRow("walkable") << Operation([] { SetWalkable(5, 0); }) << withCell5({0, 2, 3, event});
        QTest::newRow("layer") << Operation([] { SetLayer(5, 9); }) << withCell5({1, 2, 9, event});
        QTest::newRow("erase keeps the event") << Operation([] { EraseCell(5); })
                                               << withCell5({0, EmptyTile, 1, event});
        QTest::newRow("event") << Operation([] { SetCellEvent(5, QStringLiteral("WARP=y")); })
                               << withCell5({1, 2, 3, QStringLiteral("WARP=y")});
        QTest::newRow("name")
            << Operation([] { SetMapName(QStringLiteral("After")); }) << named(QStringLiteral("After"));
        QTest::newRow("name as it is") << Operation([] { SetMapName(QStringLiteral("Before")); }) << startingMap();
        QTest::newRow("reset keeps the name") << Operation([] { ResetMap(); }) << withCell5(MapCell());
        QTest::newRow("replace") << Operation([] { ReplaceMap(otherMap()); }) << otherMap();
        QTest::newRow("replace by the same") << Operation([] { ReplaceMap(startingMap()); }) << startingMap();
    }
    // Each operation in a step of its own: the step reports the map after it
    // when the map changed, and nothing when it did not.
    void operations()
    {
        QFETCH(Operation, operation);
        QFETCH(TileMap, after);
        const TileMap before = startingMap();
        ReplaceMap(before);
        QSignalSpy reports(&MapSteps::instance(), &MapSteps::ended);

        {
            const MapStep step;
            operation();
        }

        QVERIFY(CurrentMap() == after);
        QCOMPARE(Map, after.cells);
        QCOMPARE(MapName, after.name);
        QCOMPARE(reports.size(), after == before ? 0 : 1);
        if (!reports.isEmpty())
            QVERIFY(reports.first().first().value<TileMap>() == after);
    }

    // A script of steps: ( opens one, ) closes the last one opened, c changes
    // the map, u brings back the map before the script. The positions are
    // those of the closing brackets after which a step is reported.
    void steps_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QList<int>>("reportedAt");

        QTest::newRow("one step") << "(c)" << QList<int>{2};
        QTest::newRow("changes before and after a nested step") << "(c(c)c)" << QList<int>{6};
        QTest::newRow("deeply nested, the change innermost") << "(((c)))" << QList<int>{6};
        QTest::newRow("two steps in a row") << "(c)(cc)" << QList<int>{2, 6};
        QTest::newRow("a step changing nothing") << "()" << QList<int>{};
        QTest::newRow("nested steps changing nothing") << "(()())" << QList<int>{};
        QTest::newRow("a step changing the map back") << "(cu)" << QList<int>{};
        QTest::newRow("changed back in a nested step") << "(c(u))" << QList<int>{};
    }
    void steps()
    {
        QFETCH(QString, script);
        QFETCH(QList<int>, reportedAt);
        ReplaceMap(startingMap());
        QSignalSpy reports(&MapSteps::instance(), &MapSteps::ended);
        std::list<MapStep> open;
        qint16 layer = 3;
        QList<int> reported;
        QList<TileMap> expected;

        for (int i = 0; i < script.size(); ++i) {
            const qsizetype reportsBefore = reports.size();
            switch (script.at(i).toLatin1()) {
            case '(': open.emplace_back(); break;
            case ')': open.pop_back(); break;
            case 'c': SetLayer(5, ++layer); break;
            case 'u': ReplaceMap(startingMap()); break;
            }
            QCOMPARE(MapStep::isOpen(), !open.empty());
            if (reports.size() > reportsBefore) {
                reported << i;
                expected << CurrentMap();
            }
        }

        QCOMPARE(reported, reportedAt);
        QCOMPARE(reports.size(), reportedAt.size());
        for (qsizetype k = 0; k < reports.size(); ++k)
            QVERIFY(reports.at(k).first().value<TileMap>() == expected.at(k));
    }
};

QTEST_APPLESS_MAIN(tst_CurrentMap)
#include "tst_currentmap.moc"
