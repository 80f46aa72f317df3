// A long, reproducible stream of random user actions on the editor, delivered
// through real events, with bursts posted so that they arrive while a Flood,
// a New Map or an erase is yielding. Afterwards the map must still hold what
// the editing operations guarantee, and the canvas must show it. Undo and
// redo bring back states the map had, which keep those rules too.
//
// A longer run with another seed, in the build that scripts/test.sh makes:
//   STORM_SEED=7 STORM_ACTIONS=30000 QT_QPA_PLATFORM=offscreen build/test/tests/storm/tst_storm

#include "stormdriver.h"

#include "editor/frmmain.h"
#include "history/undohistory.h"
#include "map/currentmap.h"
#include "render/tiles.h"

#include "testsupport.h"

#include <QAction>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <array>

namespace {

constexpr quint32 DefaultSeed = 20240611;
constexpr int DefaultActions = 5000;
constexpr int CheckEvery = 250;

int environmentNumber(const char *name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

// Texts the map starts with that no editing operation writes; they may only stay or be replaced.
const std::array<std::pair<int, const char *>, 4> StartEvents{{
    {0, "msg=lower case"}, {19, "WARNING"}, {143, "X"}, {287, "MSG=from a file"},
}};

QtMessageHandler previousHandler = nullptr;

// The offscreen platform cannot raise a window and says so at every showing of a tool window.
void dropRaiseWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message != u"This plugin does not support raise()")
        previousHandler(type, context, message);
}

bool isStoredForm(const QString &event)
{
    return event.startsWith(u"MSG=") || event.startsWith(u"WARP=") || event.startsWith(u"DAMAGE=");
}

// The inside of a cell (without its grid-line row and column) as the canvas shows it.
bool cellShows(const QImage &canvas, int i, qint16 type, const QColor &background)
{
    const QPoint corner = CellRect(TilePosition(qint16(i))).topLeft();
    const int x0 = corner.x();
    const int y0 = corner.y();
    for (int y = 1; y < CellSize; ++y) {
        for (int x = 1; x < CellSize; ++x) {
            const QRgb shown = canvas.pixel(x0 + x, y0 + y);
            if (type == EmptyTile) {
                if (shown != qRgb(255, 255, 255) && shown != background.rgb())
                    return false;
            } else if (shown != TilePicture(type).pixel(x, y)) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

class tst_Storm : public QObject
{
    Q_OBJECT

    std::array<QString, CellCount> m_startEvents;
    bool m_mapWasReset = false;
    bool m_storedEventSeen = false;

    // The first broken rule, or an empty text.
    QString brokenInvariant(const frmMain &window)
    {
        const QColor background = window.palette().color(QPalette::Base);
        for (int i = 0; i < CellCount; ++i) {
            const MapCell &cell = Map[i];
            const QString where = QStringLiteral("cell %1: ").arg(i);
            if ((cell.FXType < 0 || cell.FXType > 3) && cell.FXType != EmptyTile)
                return where + QStringLiteral("tile type %1").arg(cell.FXType);
            if (cell.Walkable != 0 && cell.Walkable != 1)
                return where + QStringLiteral("walkable %1").arg(cell.Walkable);
            if (cell.Layer < 1 || cell.Layer > 9)
                return where + QStringLiteral("layer %1").arg(cell.Layer);
            const bool keptOrReset = cell.Event == m_startEvents[i] || (m_mapWasReset && cell.Event.isEmpty());
            if (!keptOrReset && !isStoredForm(cell.Event))
                return where + QStringLiteral("event \"%1\"").arg(cell.Event);
            m_storedEventSeen = m_storedEventSeen || isStoredForm(cell.Event);
            if (!cellShows(CanvasImage(window), i, cell.FXType, background))
                return where + QStringLiteral("the canvas does not show tile type %1").arg(cell.FXType);
        }
        return {};
    }

private slots:
    void initTestCase()
    {
        previousHandler = qInstallMessageHandler(dropRaiseWarnings);
    }

    void randomActionsKeepTheMapValid()
    {
        const auto seed = quint32(environmentNumber("STORM_SEED", int(DefaultSeed)));
        const int actions = environmentNumber("STORM_ACTIONS", DefaultActions);

        FakeDialogs dialogs;
        for (int i = 0; i < actions; ++i)
            dialogs.replies << (i % 3 ? QStringLiteral("Name %1").arg(i) : QString());

        frmMain window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        for (const auto &[cell, text] : StartEvents)
            SetCellEvent(cell, QLatin1String(text));
        for (int i = 0; i < CellCount; ++i)
            m_startEvents[i] = Map[i].Event;
        connect(window.findChild<QAction *>(QStringLiteral("mnuNew")), &QAction::triggered, this,
                [this] { m_mapWasReset = true; });
        // Undoing as far as the start brings back the empty map of the start.
        int undoneOrRedone = 0;
        connect(&window.undoHistory(), &UndoHistory::moved, this, [&] {
            m_mapWasReset = true;
            ++undoneOrRedone;
        });

        int walkableChanges = 0;
        int layerChanges = 0;
        connect(window.findChild<QCheckBox *>(QStringLiteral("chkWalkable")), &QCheckBox::toggled, this,
                [&] { ++walkableChanges; });
        connect(window.findChild<QLineEdit *>(QStringLiteral("txtLayer")), &QLineEdit::textChanged, this,
                [&] { ++layerChanges; });

        // No action may open a modal box; one that does would stall the storm.
        QString modalSeen;
        QTimer modalGuard;
        connect(&modalGuard, &QTimer::timeout, this, [&] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                modalSeen = modal->windowTitle();
                modal->close();
            }
        });
        modalGuard.start(100);

        StormDriver driver(window, seed);
        QElapsedTimer clock;
        clock.start();
        for (int i = 1; i <= actions; ++i) {
            driver.runOne();
            if (i % CheckEvery == 0 || i == actions) {
                const QString broken = brokenInvariant(window);
                QVERIFY2(broken.isEmpty(), qPrintable(QStringLiteral("after action %1: %2").arg(i).arg(broken)));
            }
        }
        driver.drain();
        const QString broken = brokenInvariant(window);
        QVERIFY2(broken.isEmpty(), qPrintable(QStringLiteral("after the last posted action: ") + broken));
        QVERIFY2(modalSeen.isEmpty(), qPrintable(QStringLiteral("a modal window opened: ") + modalSeen));

        qInfo("seed %u, %d actions, %d events and steps posted, %d arrived while yielding (%d of them yielding in turn), "
              "%d undone or redone, %lld ms",
              seed, actions, driver.posted, driver.arrivedWhileYielding, driver.nestedYielding, undoneOrRedone,
              clock.elapsed());
        for (const auto *counts : {&driver.played, &driver.buttonRuns}) {
            QStringList kinds = counts->keys();
            std::sort(kinds.begin(), kinds.end(), [](const QString &a, const QString &b) {
                return a.compare(b, Qt::CaseInsensitive) < 0;
            });
            for (const QString &kind : kinds)
                qInfo("  %-20s %d", qPrintable(kind), counts->value(kind));
        }

        // The actions reached the editor: a storm of missed clicks would prove nothing.
        if (actions >= DefaultActions) {
            QVERIFY(driver.arrivedWhileYielding > 0);
            QVERIFY(driver.nestedYielding > 0);
            QVERIFY(walkableChanges > 0);
            QVERIFY(layerChanges > 0);
            QVERIFY(m_storedEventSeen);
            QVERIFY(driver.buttonRuns.value(QStringLiteral("cmdAdd")) > 0);
            QVERIFY(driver.buttonRuns.value(QStringLiteral("cmdGenerate")) > 0);
            QVERIFY(driver.buttonRuns.value(QStringLiteral("cmdExecute")) > 0);
            QVERIFY(undoneOrRedone > 0);
        }
    }
};

QTEST_MAIN(tst_Storm)
#include "tst_storm.moc"
