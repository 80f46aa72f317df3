// One pointer move over the canvas, delivered as a real QMouseEvent, and the
// repaint it leads to. Each move goes to the next cell, as in a fast drag
// across the map, over cells whose contents differ from their neighbours', so
// that every status label changes on every move; painting with the left
// button makes the map uniform as it goes.
//
// A stroke, from press to release, is one step of the undo history, recorded
// at the release: the moves in between do no more than without a history.
// The stroke rows measure a press and release that change one cell each,
// with the step recorded, against the same inside a step held open, where
// nothing is recorded. The rows with the history store measure the same on a
// window started with the store, as the program starts it, against a window
// started without it.

#include "benchpair.h"
#include "editorfixture.h"
#include "floors.h"

#include "editor/frmmain.h"
#include "map/mapmodel.h"

#include <QApplication>
#include <QMouseEvent>

namespace {

void sendMouse(QWidget &target, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(at), target.mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(&target, &event);
    QApplication::processEvents();
}

void sendMove(QWidget &target, QPoint at, Qt::MouseButtons buttons)
{
    sendMouse(target, QEvent::MouseMove, at, Qt::NoButton, buttons);
}

void moveOverCanvas(benchmark::State &state, Qt::MouseButtons buttons, bool varied = true,
                    frmMain &window = editor())
{
    varied ? paintVariedMap(window) : paintUniformMap();
    QWidget &canvas = editorCanvas(window);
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

void moveLeftButtonOn(benchmark::State &state, frmMain &window)
{
    moveOverCanvas(state, Qt::LeftButton, true, window);
}

void moveRightButton(benchmark::State &state)
{
    moveOverCanvas(state, Qt::RightButton);
}

// Each stroke paints one cell with the tile it does not hold: grass and sand
// take turns, a pass over the map each, on a map of events.
void strokesOn(benchmark::State &state, frmMain &window)
{
    fillMapWithEvents();
    QWidget &canvas = editorCanvas(window);
    int i = 0;
    int pass = 0;
    for (auto _ : state) {
        window.SelectTile(qint16(pass % 2));
        const QPoint at = cellCentre(i);
        sendMove(canvas, at, Qt::NoButton);
        sendMouse(canvas, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        sendMouse(canvas, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
        if (++i == CellCount) {
            i = 0;
            ++pass;
        }
    }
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
        {QStringLiteral("pointer move, left button (paint)"), floor, onEditor<moveLeftButtonOn>,
         moveOverBareWidget<Qt::LeftButton>, BenchPair::Goal::PerEvent},
        {QStringLiteral("pointer move, right button (erase, grid redraw with its yields)"), floor, moveRightButton,
         moveOverBareWidget<Qt::RightButton>, BenchPair::Goal::PerEvent},
        {QStringLiteral("pointer move, left button (paint), with the undo history"),
         QStringLiteral("the same moves inside a step held open: nothing recorded"), onEditor<moveLeftButtonOn>,
         recordingNothing<moveLeftButtonOn>, BenchPair::Goal::CloseToFloor},
        {QStringLiteral("pointer stroke of one cell: move, press (paint), release; one undo step recorded"),
         QStringLiteral("the same strokes inside a step held open: nothing recorded"), onEditor<strokesOn>,
         recordingNothing<strokesOn>, BenchPair::Goal::CloseToFloor},
        {QStringLiteral("pointer move, left button (paint), with the history store"),
         QStringLiteral("the same moves, no history store"), onStartedEditor<moveLeftButtonOn, true>,
         onStartedEditor<moveLeftButtonOn, false>, BenchPair::Goal::CloseToFloor},
        {QStringLiteral("pointer stroke of one cell, with the history store: one step recorded and stored"),
         QStringLiteral("the same strokes, no history store: one step recorded"), onStartedEditor<strokesOn, true>,
         onStartedEditor<strokesOn, false>, BenchPair::Goal::CloseToFloor},
    };
}
