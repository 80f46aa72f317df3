#include "pointerediting.h"

#include "canvas.h"
#include "frmmain.h"
#include "statusstrip.h"

#include "map/currentmap.h"
#include "render/geometry.h"

#include <cmath>

PointerEditing::PointerEditing(frmMain &window, Canvas &canvas, StatusStrip &strip)
    : QObject(&window), m_window(window), m_canvas(canvas), m_strip(strip)
{
    connect(&canvas, &Canvas::pointerMoved, this, &PointerEditing::pointerMoved);
    connect(&canvas, &Canvas::pointerPressed, this, [this](Qt::MouseButton button) { edit(button); });
    connect(&canvas, &Canvas::pointerReleased, this, &PointerEditing::pointerReleased);
    connect(&canvas, &Canvas::doubleClicked, this, [this] { m_window.OpenEventDialog(cursorTile()); });
}

void PointerEditing::pointerMoved(Qt::MouseButtons buttons, QPointF position)
{
    // Truncation toward zero: up to 22 pixels left of or above the canvas
    // still count as column 0 or row 0.
    const double column = std::trunc(position.x() / CellSize);
    const double row = std::trunc(position.y() / CellSize);
    if (column < 0 || column >= MapColumns || row < 0 || row >= MapRows)
        return;
    CursorCell = {qint16(column), qint16(row)};
    m_strip.showHovered(cursorTile());
    m_canvas.moveShape1(CellRect(CursorCell).topLeft());
    // Buttons beyond the three of a mouse play no part.
    edit(buttons & (Qt::LeftButton | Qt::RightButton | Qt::MiddleButton));
}

// Exactly the left button paints, exactly the right one erases.
void PointerEditing::edit(Qt::MouseButtons buttons)
{
    if (buttons == Qt::LeftButton)
        m_window.PaintCell(cursorTile(), m_window.selectedTile());
    else if (buttons == Qt::RightButton)
        erase();
}

void PointerEditing::pointerReleased()
{
    m_strip.showSelected(cursorTile());
    m_canvas.moveShape2(CellRect(CursorCell).topLeft());
}

void PointerEditing::erase()
{
    m_window.DrawEmpty(CursorCell.column, CursorCell.row);
    EraseCell(cursorTile());
    m_window.DrawGrid();
}
