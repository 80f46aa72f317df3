// The history store opens once the main window is shown, as the program
// starts it, and undo waits for the states of the earlier session without
// harm: Ctrl+Z before they arrive changes nothing, and reaches them once
// they have.

#include "editor/frmmain.h"
#include "history/historykeeper.h"
#include "map/currentmap.h"
#include "map/mapstep.h"

#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

TileMap earlierMap()
{
    TileMap map;
    map.name = QStringLiteral("Earlier");
    map.cells[0].FXType = 2;
    return map;
}

void startAfresh()
{
    const MapStep step;
    ResetMap();
}

// The window of a session as the program starts it, not yet shown.
struct Session
{
    explicit Session(const QString &folder)
        : window(std::make_unique<frmMain>())
        , keeper(window->keepHistoryIn(folder))
        , opened(keeper, &HistoryKeeper::opened)
    {
    }

    void pressCtrlZ() { QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier); }

    std::unique_ptr<frmMain> window;
    HistoryKeeper *keeper;
    QSignalSpy opened;
};

} // namespace

class tst_HistoryStart : public QObject
{
    Q_OBJECT

private slots:
    void init() { startAfresh(); }
    void cleanup() { startAfresh(); }

    void theStoreOpensOnceTheWindowIsShown()
    {
        QTemporaryDir folder;
        Session session(folder.path());
        QVERIFY(!session.opened.wait(500));
        session.window->show();
        QTRY_COMPARE(session.opened.size(), 1);
        QCOMPARE(session.opened.first().first().toBool(), true);
    }

    void undoBeforeTheEarlierStatesArrive_data()
    {
        QTest::addColumn<bool>("stepBeforeThey");
        QTest::newRow("nothing done yet") << false;
        QTest::newRow("a step done meanwhile") << true;
    }

    // Nothing spins the event loop between the window's show and the first
    // Ctrl+Z, so the states, handed to this thread as a queued call, cannot
    // have arrived.
    void undoBeforeTheEarlierStatesArrive()
    {
        QFETCH(bool, stepBeforeThey);
        QTemporaryDir folder;
        {
            Session earlier(folder.path());
            earlier.window->show();
            QTRY_COMPARE(earlier.opened.size(), 1);
            const MapStep step;
            ReplaceMap(earlierMap());
        }
        startAfresh();

        Session session(folder.path());
        const TileMap start = CurrentMap();
        session.window->show();
        QApplication::setActiveWindow(session.window.get());
        TileMap meanwhile;
        if (stepBeforeThey) {
            const MapStep step;
            SetMapName(QStringLiteral("Meanwhile"));
            meanwhile = CurrentMap();
        }
        session.pressCtrlZ();
        QCOMPARE(CurrentMap(), start);
        QVERIFY(session.opened.isEmpty());
        session.pressCtrlZ();
        QCOMPARE(CurrentMap(), start);

        QTRY_COMPARE(session.opened.size(), 1);
        if (stepBeforeThey) {
            QTest::keyClick(session.window.get(), Qt::Key_Y, Qt::ControlModifier);
            QCOMPARE(CurrentMap(), meanwhile);
            session.pressCtrlZ();
        }
        session.pressCtrlZ();
        QCOMPARE(CurrentMap(), earlierMap());
        QCOMPARE(session.window->findChild<QLabel *>(QStringLiteral("lblName"))->text(),
                 QStringLiteral("Name: Earlier"));
    }
};

QTEST_MAIN(tst_HistoryStart)
#include "tst_historystart.moc"
