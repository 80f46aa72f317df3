#pragma once

#include "map/mapmodel.h"
#include "map/mapstep.h"

#include <QObject>
#include <QPointF>

#include <optional>

class Canvas;
class StatusStrip;
class frmMain;

// Painting and erasing with the pointer: the cell under it (CursorCell),
// which the status strip describes and the hover marker frames; a release
// selects it, a double-click opens its event.
class PointerEditing : public QObject
{
    Q_OBJECT

public:
    PointerEditing(frmMain &window, Canvas &canvas, StatusStrip &strip);

    // Rewrites the status labels of the cell under the pointer.
    void showCursorCell();

private:
    void pointerMoved(Qt::MouseButtons buttons, QPointF position);
    void pointerPressed(Qt::MouseButton button);
    void pointerReleased();
    void edit(Qt::MouseButtons buttons);
    void beginStroke();
    void endStroke();
    void erase();
    qint16 cursorTile() const { return GetTile(CursorCell.column, CursorCell.row); }

    frmMain &m_window;
    Canvas &m_canvas;
    StatusStrip &m_strip;
    CellPosition CursorCell;
    // Open from the first press or edit of a stroke until its release: the
    // whole stroke is one step.
    std::optional<MapStep> m_stroke;
};
