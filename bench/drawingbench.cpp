// The canvas drawing operations that every edit goes through.

#include "benchpair.h"
#include "editorfixture.h"
#include "floors.h"

#include "editor/frmmain.h"
#include "map/mapmodel.h"
#include "render/tiles.h"

#include <QApplication>

namespace {

// Draws one tile per iteration and moves on to the next cell, wrapping after the last, so the time
// is averaged over the whole map and not one spot. Events are processed only after the timed loop,
// so what the drawing leaves pending is not counted.
void drawTile(benchmark::State &state)
{
    frmMain &window = editor();
    int i = 0;
    for (auto _ : state) {
        const CellPosition cell = TilePosition(qint16(i));
        window.DrawTile(cell.column, cell.row, qint16(i % 4));
        i = (i + 1) % CellCount;
    }
    QApplication::processEvents();
}

void plainCellCopy(benchmark::State &state)
{
    // 414 x 368 is 18 columns by 16 rows of 23 pixels, so each of the 288 cells has its place in
    // the target.
    QImage target(414, 368, QImage::Format_RGB32);
    int i = 0;
    for (auto _ : state) {
        copyCell(TilePicture(i % 4), target, TilePosition(qint16(i)));
        // Makes the compiler treat the copied pixels as read; otherwise it could drop copies whose
        // result nothing uses.
        benchmark::ClobberMemory();
        i = (i + 1) % CellCount;
    }
}

void drawGrid(benchmark::State &state)
{
    frmMain &window = editor();
    for (auto _ : state)
        window.DrawGrid();
    QApplication::processEvents();
}

// The 19 yields that the grid drawing has to make, its lines set straight into
// the pixels, and one repaint of a widget that only shows the image.
void yieldsAndGridPixels(benchmark::State &state)
{
    ImageWidget &canvas = bareCanvas();
    for (auto _ : state) {
        for (int pass = 0; pass < 19; ++pass)
            QApplication::processEvents();
        setGridPixels(canvas.image);
        // repaint() paints before it returns, where update() would only post a request, so the
        // painting is counted in its own iteration.
        canvas.repaint();
    }
}

void yield(benchmark::State &state)
{
    for (auto _ : state)
        QApplication::processEvents();
}

void sendPostedEvents(benchmark::State &state)
{
    for (auto _ : state)
        QApplication::sendPostedEvents();
}

} // namespace

QList<BenchPair> drawingBenchmarks()
{
    return {
        {QStringLiteral("DrawTile"), QStringLiteral("plain 23 x 23 pixel copy between two QImages"), drawTile,
         plainCellCopy, BenchPair::Goal::PerEvent},
        {QStringLiteral("DrawGrid (19 passes, each with a yield)"),
         QStringLiteral("19 empty yields, grid pixels set directly, one repaint"), drawGrid, yieldsAndGridPixels},
        {QStringLiteral("one yield: processEvents() with nothing pending"),
         QStringLiteral("sendPostedEvents(): the same without asking the system for events"), yield, sendPostedEvents},
    };
}
