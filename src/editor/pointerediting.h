#pragma once

#include "map/mapmodel.h"

#include <QObject>
#include <QPointF>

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

private:
    void pointerMoved(Qt::MouseButtons buttons, QPointF position);
    void pointerReleased();
    void edit(Qt::MouseButtons buttons);
    void erase();
    qint16 cursorTile() const { return GetTile(CursorCell.column, CursorCell.row); }

    frmMain &m_window;
    Canvas &m_canvas;
    StatusStrip &m_strip;
    CellPosition CursorCell;
};
