#include "pointerediting.h"

#include "canvas.h"
#include "statusstrip.h"

#include "render/geometry.h"

#include <cmath>

PointerEditing::PointerEditing(PointerTarget &target, const qint16 &selectedTile, Canvas &canvas,
                               StatusStrip &strip, QObject *parent)
    : QObject(parent), m_target(target), m_selectedTile(selectedTile), m_canvas(canvas), m_strip(strip)
{
    connect(&canvas, &Canvas::pointerMoved, this, &PointerEditing::pointerMoved);
    connect(&canvas, &Canvas::pointerPressed, this, &PointerEditing::pointerPressed);
    connect(&canvas, &Canvas::pointerReleased, this, &PointerEditing::pointerReleased);
    connect(&canvas, &Canvas::doubleClicked, this, [this] { m_target.OpenEventDialog(cursorTile()); });
}

void PointerEditing::pointerMoved(Qt::MouseButtons buttons, QPointF position)
{
    // A move without a button ends a stroke whose release never came.
    if (!buttons)
        endStroke();
    // Truncation toward zero: up to 22 pixels left of or above the canvas
    // still count as column 0 or row 0.
    const double column = std::trunc(position.x() / CellSize);
    const double row = std::trunc(position.y() / CellSize);
    if (column < 0 || column >= MapColumns || row < 0 || row >= MapRows)
        return;
    CursorCell = {qint16(column), qint16(row)};
    showCursorCell();
    m_canvas.moveShape1(CellRect(CursorCell).topLeft());
    // Buttons beyond the three of a mouse play no part.
    edit(buttons & (Qt::LeftButton | Qt::RightButton | Qt::MiddleButton));
}

void PointerEditing::showCursorCell()
{
    const qint16 iTile = cursorTile();
    m_strip.showTile(iTile);
    m_target.GetFXType(iTile);
    m_target.GetWalkable(iTile);
    m_target.GetLayer(iTile);
    m_target.GetEvent(iTile);
}

void PointerEditing::pointerPressed(Qt::MouseButton button)
{
    beginStroke();
    edit(button);
}

// Exactly the left button paints, exactly the right one erases. An edit
// without a press (its press went elsewhere) starts a stroke all the same.
void PointerEditing::edit(Qt::MouseButtons buttons)
{
    if (buttons != Qt::LeftButton && buttons != Qt::RightButton)
        return;
    beginStroke();
    if (buttons == Qt::LeftButton)
        m_target.PaintCell(cursorTile(), m_selectedTile);
    else
        m_target.EmptyCell(cursorTile());
}

void PointerEditing::pointerReleased()
{
    SelectedCell = CursorCell;
    m_strip.showSelected(cursorTile());
    m_canvas.moveShape2(CellRect(CursorCell).topLeft());
    endStroke();
}

void PointerEditing::beginStroke()
{
    if (!m_stroke)
        m_stroke.emplace();
}

void PointerEditing::endStroke()
{
    m_stroke.reset();
}
