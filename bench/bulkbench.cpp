// The bulk tools, each run whole: 288 steps with a canvas refresh each. And
// New Map and Open Map over a map with a megabyte event, each one step of
// the undo history, against the same inside a step held open, where nothing
// is recorded; and the same on a window started with the history store, as
// the program starts it, against a window started without it. And closing a
// window whose store is at its bounds, against closing one without a store.

#include "benchpair.h"
#include "editorfixture.h"
#include "floors.h"

#include "editor/frmmain.h"
#include "history/historybounds.h"
#include "history/historystore.h"
#include "map/currentmap.h"
#include "map/mapwrite.h"
#include "map/mapmodel.h"
#include "map/mapstep.h"
#include "render/tiles.h"
#include "tools/frmrandom.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace {

void flood(benchmark::State &state)
{
    frmMain &window = editor();
    qint16 tile = 0;
    for (auto _ : state) {
        window.Flood(tile);
        tile = qint16((tile + 1) % 4);
    }
}

// Per cell: a yield, a plain cell copy and a repaint of a widget that only shows the image.
void yieldCopyRepaint(benchmark::State &state)
{
    ImageWidget &canvas = bareCanvas();
    int tile = 0;
    for (auto _ : state) {
        for (int i = 0; i < CellCount; ++i) {
            QApplication::processEvents();
            copyCell(TilePicture(tile), canvas.image, TilePosition(qint16(i)));
            canvas.repaint();
        }
        tile = (tile + 1) % 4;
    }
}

frmRandom &randomPatternDialog()
{
    editor().findChild<QAction *>(QStringLiteral("mnuRndPattern"))->trigger();
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<frmRandom *>(window))
            return *dialog;
    }
    qFatal("Edit > Random Pattern opened no dialog");
}

// With the settings at opening: all four types included, so every cell is painted.
void generate(benchmark::State &state)
{
    frmRandom &dialog = randomPatternDialog();
    for (auto _ : state)
        dialog.Generate();
    dialog.close();
    QApplication::processEvents();
}

// Per cell: a random draw, a plain cell copy and a repaint of a widget that only shows the image.
void drawCopyRepaint(benchmark::State &state)
{
    ImageWidget &canvas = bareCanvas();
    QRandomGenerator random(1);
    for (auto _ : state) {
        for (int i = 0; i < CellCount; ++i) {
            const int tile = int(4 * random.generateDouble());
            copyCell(TilePicture(tile), canvas.image, TilePosition(qint16(i)));
            canvas.repaint();
        }
    }
}

// A map whose cell 0 holds a message of a megabyte, shown and recorded as a step.
TileMap megabyteMap()
{
    TileMap map;
    map.name = QStringLiteral("Megabyte");
    map.cells[0] = {1, 0, 1, QStringLiteral("MSG=") + QString(1 << 20, u'm')};
    return map;
}

void newMapOverMegabyteOn(benchmark::State &state, frmMain &window)
{
    QAction *mnuNew = window.findChild<QAction *>(QStringLiteral("mnuNew"));
    const TileMap big = megabyteMap();
    for (auto _ : state) {
        state.PauseTiming();
        {
            const MapStep step;
            ReplaceMap(big);
        }
        state.ResumeTiming();
        mnuNew->trigger();
    }
}

// Opening the megabyte map and an empty one in turn, so that every opening changes the map.
void openMegabyteMapOn(benchmark::State &state, frmMain &window)
{
    QTemporaryDir dir;
    const QString files[] = {dir.filePath(QStringLiteral("megabyte.cms")), dir.filePath(QStringLiteral("empty.cms"))};
    WriteMapFile(files[0], megabyteMap());
    WriteMapFile(files[1], TileMap());
    int which = 0;
    for (auto _ : state) {
        window.OpenMapFile(files[which]);
        which = 1 - which;
    }
}

// Random letters, which zlib stores in about five bits each.
QString randomLetters(qsizetype length, QRandomGenerator &random)
{
    QString text(length, Qt::Uninitialized);
    for (QChar &c : text)
        c = QChar(u'a' + random.bounded(26));
    return text;
}

// A state home whose store is at every bound: as many histories as it
// keeps, each of as many states as it keeps, taking the bytes it keeps.
// Made once for the run.
QString storeAtItsBounds()
{
    static QTemporaryDir home;
    static const bool filled = [] {
        QRandomGenerator random(7);
        const qsizetype letters = HistoryBounds::KeptStoredBytes / HistoryBounds::KeptStates * 8 / 5;
        // Open at once, each store claims a history of its own.
        std::vector<std::unique_ptr<HistoryStore>> stores;
        for (int history = 0; history < HistoryBounds::KeptHistories; ++history) {
            stores.push_back(std::make_unique<HistoryStore>(QDir(home.path()).filePath(QStringLiteral("tessellon"))));
            stores.back()->open(TileMap());
            for (int key = 1; key < HistoryBounds::KeptStates; ++key) {
                TileMap map;
                map.name = QString::number(key);
                map.cells[key % CellCount].Event = randomLetters(letters, random);
                stores.back()->record(key, map);
            }
        }
        stores.clear();
        return true;
    }();
    return filled ? home.path() : QString();
}

// The close box, from the click until the window and the store are gone,
// after one step that the store has not written yet; once the store has
// opened, or at once, while it opens.
template <bool KeepHistory, bool Opened = true>
void closeWindow(benchmark::State &state)
{
    const QString stateHome = KeepHistory ? storeAtItsBounds() : QString();
    for (auto _ : state) {
        state.PauseTiming();
        auto started = std::make_unique<StartedEditor>(KeepHistory, stateHome, Opened);
        {
            const MapStep step;
            SetMapName(QStringLiteral("Closed %1").arg(state.iterations()));
        }
        state.ResumeTiming();
        started->window().close();
        started.reset();
    }
}

} // namespace

QList<BenchPair> bulkBenchmarks()
{
    return {
        {QStringLiteral("Flood, whole map"), QStringLiteral("288 x (yield, plain cell copy, repaint of an image)"),
         flood, yieldCopyRepaint},
        {QStringLiteral("Generate, whole map (Random Pattern, all types included)"),
         QStringLiteral("288 x (random draw, plain cell copy, repaint of an image)"), generate, drawCopyRepaint},
        {QStringLiteral("New Map over a map with a 1 MB event; one undo step recorded"),
         QStringLiteral("the same inside a step held open: nothing recorded"), onEditor<newMapOverMegabyteOn>,
         recordingNothing<newMapOverMegabyteOn>},
        {QStringLiteral("Open Map of a map with a 1 MB event, and of an empty one, in turn; one undo step each"),
         QStringLiteral("the same inside a step held open: nothing recorded"), onEditor<openMegabyteMapOn>,
         recordingNothing<openMegabyteMapOn>},
        {QStringLiteral("New Map over a map with a 1 MB event, with the history store: one step recorded and stored"),
         QStringLiteral("the same, no history store: one step recorded"), onStartedEditor<newMapOverMegabyteOn, true>,
         onStartedEditor<newMapOverMegabyteOn, false>},
        {QStringLiteral("Open Map of a map with a 1 MB event, and of an empty one, in turn, with the history store"),
         QStringLiteral("the same, no history store"), onStartedEditor<openMegabyteMapOn, true>,
         onStartedEditor<openMegabyteMapOn, false>},
        {QStringLiteral("Closing the window with the history store at its bounds (1,000 states, 16 MiB, 8 histories)"),
         QStringLiteral("the same close, no history store"), closeWindow<true>, closeWindow<false>},
        {QStringLiteral("Closing the window at once after the start, the history store at its bounds still opening"),
         QStringLiteral("the same close, no history store"), closeWindow<true, false>, closeWindow<false>},
    };
}
