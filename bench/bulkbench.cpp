// The bulk tools, each run whole: 288 steps with a canvas refresh each.

#include "benchpair.h"
#include "editorfixture.h"
#include "floors.h"

#include "editor/frmmain.h"
#include "map/mapmodel.h"
#include "render/tiles.h"
#include "tools/frmrandom.h"

#include <QAction>
#include <QApplication>
#include <QRandomGenerator>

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

} // namespace

QList<BenchPair> bulkBenchmarks()
{
    return {
        {QStringLiteral("Flood, whole map"), QStringLiteral("288 x (yield, plain cell copy, repaint of an image)"),
         flood, yieldCopyRepaint},
        {QStringLiteral("Generate, whole map (Random Pattern, all types included)"),
         QStringLiteral("288 x (random draw, plain cell copy, repaint of an image)"), generate, drawCopyRepaint},
    };
}
