#pragma once

#include "map/mapmodel.h"
#include "map/mapstep.h"

#include <QObject>
#include <QPointF>

#include <optional>

class Canvas;
class StatusStrip;

// What pointer editing asks of the main window: the design's operations it
// calls. The map changes through the first two alone.
class PointerTarget
{
public:
    // Paints cell iTile with tile type, the walkable flag and the layer of the panel.
    virtual void PaintCell(qint16 iTile, qint16 type) = 0;
    // Empties cell iTile, on the canvas and in the map.
    virtual void EmptyCell(qint16 iTile) = 0;
    // Each rewrites one caption of the status strip from cell iTile.
    virtual void GetFXType(qint16 iTile) = 0;
    virtual void GetWalkable(qint16 iTile) = 0;
    virtual void GetLayer(qint16 iTile) = 0;
    virtual void GetEvent(qint16 iTile) = 0;
    virtual void OpenEventDialog(qint16 iIndex) = 0;

protected:
    ~PointerTarget() = default;
};

// Painting and erasing with the pointer: the cell under it (CursorCell),
// which the status strip describes and the hover marker frames; a release
// selects it, a double-click opens its event.
class PointerEditing : public QObject
{
    Q_OBJECT

public:
    // selectedTile is the palette's selection, read at every paint.
    PointerEditing(PointerTarget &target, const qint16 &selectedTile, Canvas &canvas, StatusStrip &strip,
                   QObject *parent);

    // Rewrites the status labels of the cell under the pointer.
    void showCursorCell();
    // The cell the last release selected; cell 0 before the first.
    qint16 selectedCell() const { return GetTile(SelectedCell.column, SelectedCell.row); }

private:
    void pointerMoved(Qt::MouseButtons buttons, QPointF position);
    void pointerPressed(Qt::MouseButton button);
    void pointerReleased();
    void edit(Qt::MouseButtons buttons);
    void beginStroke();
    void endStroke();
    qint16 cursorTile() const { return GetTile(CursorCell.column, CursorCell.row); }

    PointerTarget &m_target;
    const qint16 &m_selectedTile;
    Canvas &m_canvas;
    StatusStrip &m_strip;
    CellPosition CursorCell;
    CellPosition SelectedCell;
    // Open from the first press or edit of a stroke until its release: the
    // whole stroke is one step.
    std::optional<MapStep> m_stroke;
};
