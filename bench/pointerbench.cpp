// One pointer move over the canvas, delivered as a real QMouseEvent, and the
// repaint it leads to. Each move goes to the next cell, as in a fast drag
// across the map, over cells whose contents differ from their neighbours', so
// that every status label changes on every move; painting with the left
// button makes the map uniform as it goes.

#include "benchpair.h"
#include "editorfixture.h"
#include "floors.h"

#include "map/mapmodel.h"

#include <QApplication>
#include <QMouseEvent>

namespace {

void sendMove(QWidget &target, QPoint at, Qt::MouseButtons buttons)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(at), target.mapToGlobal(QPointF(at)), Qt::NoButton, buttons,
                     Qt::NoModifier);
    QApplication::sendEvent(&target, &move);
    QApplication::processEvents();
}

void moveOverCanvas(benchmark::State &state, Qt::MouseButtons buttons, bool varied = true)
{
    varied ? paintVariedMap() : paintUniformMap();
    QWidget &canvas = editorCanvas();
    int i = 0;
    for (auto _ : state) {
        sendMove(canvas, cellCentre(i), buttons);
        i = (i + 1) % CellCount;
    }
}

void moveNoButton(benchmark::State &state)
{
    moveOverCanvas(state, Qt::NoButton);
}

// Over a map of one kind of cell only the "Tile:" label changes from cell to cell.
void moveNoButtonUniform(benchmark::State &state)
{
    moveOverCanvas(state, Qt::NoButton, false);
}

void moveLeftButton(benchmark::State &state)
{
    moveOverCanvas(state, Qt::LeftButton);
}

void moveRightButton(benchmark::State &state)
{
    moveOverCanvas(state, Qt::RightButton);
}

template<Qt::MouseButton Buttons>
void moveOverBareWidget(benchmark::State &state)
{
    QWidget &bare = bareWidget();
    int i = 0;
    for (auto _ : state) {
        sendMove(bare, cellCentre(i), Buttons);
        i = (i + 1) % CellCount;
    }
}

} // namespace

QList<BenchPair> pointerBenchmarks()
{
    const QString floor = QStringLiteral("same event to a bare widget that ignores it");
    return {
        {QStringLiteral("pointer move, no button (labels, hover marker)"), floor, moveNoButton,
         moveOverBareWidget<Qt::NoButton>, BenchPair::Goal::PerEvent},
        {QStringLiteral("pointer move, no button, map of one kind (only \"Tile:\" changes)"), floor,
         moveNoButtonUniform, moveOverBareWidget<Qt::NoButton>, BenchPair::Goal::PerEvent},
        {QStringLiteral("pointer move, left button (paint)"), floor, moveLeftButton,
         moveOverBareWidget<Qt::LeftButton>, BenchPair::Goal::PerEvent},
        {QStringLiteral("pointer move, right button (erase, grid redraw with its yields)"), floor, moveRightButton,
         moveOverBareWidget<Qt::RightButton>, BenchPair::Goal::PerEvent},
    };
}
