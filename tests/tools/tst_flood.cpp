#include "mainwindowtest.h"
#include "tooltestsupport.h"

#include <QCheckBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// How far a fill over a new map has come: it fills row-major from cell 0.
int filledCells()
{
    return int(std::count_if(Map.begin(), Map.end(), [](const MapCell &cell) { return cell.FXType != EmptyTile; }));
}

struct Filled
{
    qint16 type;
    qint16 walkable;
    qint16 layer;
};

} // namespace

class tst_Flood : public MainWindowTest
{
    Q_OBJECT

    template <class Widget = QWidget>
    Widget *control(const QString &name)
    {
        return m_window->findChild<Widget *>(name);
    }
    void clickTile(int k) { QTest::mouseClick(control(QStringLiteral("Tile%1").arg(k)), Qt::LeftButton); }
    void pressFlood() { QTest::mouseClick(control(QStringLiteral("Command1")), Qt::LeftButton); }

    // Runs action at the first yield of the fill that finds `from` cells filled;
    // returns how many cells were filled at that moment.
    int pressFloodAndAct(int from, const std::function<void()> &action)
    {
        int actedAt = -1;
        QTimer ticker;
        ticker.setInterval(0);
        connect(&ticker, &QTimer::timeout, this, [&] {
            if (actedAt >= 0 || filledCells() < from)
                return;
            actedAt = filledCells();
            action();
        });
        ticker.start();
        pressFlood();
        return actedAt;
    }

    void verifyCells(int first, int end, Filled expected)
    {
        for (int i = first; i < end; ++i) {
            const QString where = QStringLiteral("cell %1").arg(i);
            QVERIFY2(Map[i].FXType == expected.type, qPrintable(where));
            QVERIFY2(Map[i].Walkable == expected.walkable, qPrintable(where));
            QVERIFY2(Map[i].Layer == expected.layer, qPrintable(where));
            QVERIFY2(cellShowsTile(*m_window, i, expected.type), qPrintable(where));
        }
    }

private slots:
    // The map starts with the fill's own tile type in every cell but nothing
    // on the canvas, so only a fill that redraws every cell passes.
    void fillsEveryCell_data()
    {
        QTest::addColumn<int>("tile");
        QTest::addColumn<bool>("walkable");
        QTest::addColumn<QString>("layerText");
        QTest::addColumn<int>("layer");
        QTest::newRow("grass, not walkable, layer 1") << 0 << false << "1" << 1;
        QTest::newRow("sand, walkable, layer 7") << 1 << true << "7" << 7;
        QTest::newRow("snow, emptied layer box") << 2 << false << "" << 1;
        QTest::newRow("water, walkable, layer 9") << 3 << true << "9" << 9;
    }
    void fillsEveryCell()
    {
        QFETCH(int, tile);
        QFETCH(bool, walkable);
        QFETCH(QString, layerText);
        QFETCH(int, layer);
        for (qint16 i = 0; i < CellCount; ++i)
            PutCell(i, {qint16(!walkable), qint16(tile), 5, i % 7 == 0 ? QStringLiteral("DAMAGE=%1").arg(i) : QString()});
        SetMapName(QStringLiteral("Keep"));
        clickTile(tile);
        if (walkable)
            QTest::mouseClick(control(QStringLiteral("chkWalkable")), Qt::LeftButton);
        typeLayer(control<QLineEdit>(QStringLiteral("txtLayer")), layerText);

        pressFlood();

        verifyCells(0, CellCount, {qint16(tile), qint16(walkable), qint16(layer)});
        for (int i = 0; i < CellCount; ++i)
            QCOMPARE(Map[i].Event, i % 7 == 0 ? QStringLiteral("DAMAGE=%1").arg(i) : QString());
        QCOMPARE(MapName, QStringLiteral("Keep"));
    }

    // A change made while the fill yields reaches the next cell and every
    // cell after it; the cells already filled keep what they got.
    void changeDuringFillReachesTheCellsNotYetFilled_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("walkable");
        QTest::addColumn<int>("layer");
        QTest::newRow("palette click") << "palette" << 100 << 1 << 0 << 1;
        QTest::newRow("walkable click") << "walkable" << 37 << 0 << 1 << 1;
        QTest::newRow("layer typed") << "layer" << 200 << 0 << 0 << 6;
    }
    void changeDuringFillReachesTheCellsNotYetFilled()
    {
        QFETCH(QString, change);
        QFETCH(int, from);
        QFETCH(int, type);
        QFETCH(int, walkable);
        QFETCH(int, layer);
        const int splitAt = pressFloodAndAct(from, [this, change] {
            if (change == QLatin1String("palette"))
                clickTile(1);
            else if (change == QLatin1String("walkable"))
                QTest::mouseClick(control(QStringLiteral("chkWalkable")), Qt::LeftButton);
            else
                typeLayer(control<QLineEdit>(QStringLiteral("txtLayer")), QStringLiteral("6"));
        });

        QVERIFY(splitAt >= from && splitAt < CellCount);
        verifyCells(0, splitAt, {0, 0, 1});
        verifyCells(splitAt, CellCount, {qint16(type), qint16(walkable), qint16(layer)});
    }

    // A click already queued when Flood is pressed runs at the first yield,
    // before any cell is touched.
    void queuedPaletteClickRunsBeforeTheFirstCell()
    {
        QWidget *tile = control(QStringLiteral("Tile1"));
        const QPointF centre = tile->rect().center();
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
            QCoreApplication::postEvent(
                tile, new QMouseEvent(type, centre, tile->mapToGlobal(centre), Qt::LeftButton, held, Qt::NoModifier));
        }

        pressFlood();

        verifyCells(0, CellCount, {1, 0, 1});
    }

    // The second fill runs whole inside the first one's yield; the first then
    // goes on from its next cell with the palette tile chosen after it.
    void secondFloodRunsBeforeTheFirstGoesOn()
    {
        bool nestedFilledAll = false;
        const int splitAt = pressFloodAndAct(50, [&] {
            clickTile(2);
            pressFlood();
            nestedFilledAll = std::all_of(Map.begin(), Map.end(), [](const MapCell &cell) { return cell.FXType == 2; });
            clickTile(3);
        });

        QVERIFY(nestedFilledAll);
        QVERIFY(splitAt >= 50 && splitAt < CellCount);
        verifyCells(0, splitAt, {2, 0, 1});
        verifyCells(splitAt, CellCount, {3, 0, 1});
    }

    // Exit, or closing the main window, while the fill waits in a yield: the
    // fill stops at once and the event loop ends. The watchdog turns a hang
    // into a failure.
    void fillStopsWhenTheProgramEnds_data()
    {
        QTest::addColumn<bool>("viaExit");
        QTest::newRow("Exit") << true;
        QTest::newRow("main window closed") << false;
    }
    void fillStopsWhenTheProgramEnds()
    {
        QFETCH(bool, viaExit);
        int stoppedAt = -1;
        QTimer::singleShot(0, this, [&] {
            stoppedAt = pressFloodAndAct(40, [&] {
                if (viaExit)
                    control<QAction>(QStringLiteral("mnuExit"))->trigger();
                else
                    m_window->close();
            });
        });
        bool hung = false;
        QTimer watchdog;
        watchdog.setSingleShot(true);
        connect(&watchdog, &QTimer::timeout, this, [&hung] {
            hung = true;
            QCoreApplication::exit(1);
        });
        watchdog.start(60000);

        const int exitCode = QApplication::exec();

        QVERIFY(!hung);
        QCOMPARE(exitCode, 0);
        QVERIFY(stoppedAt >= 40 && stoppedAt < CellCount);
        QCOMPARE(filledCells(), stoppedAt);
        QVERIFY(!m_window->isVisible());
    }
};

QTEST_MAIN(tst_Flood)
#include "tst_flood.moc"
