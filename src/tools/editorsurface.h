#pragma once

#include <QtGlobal>

// What the bulk tools use of the main window. The editor implements it, so
// the tools draw through the window without depending on it.
class EditorSurface
{
public:
    // Copies the picture of tile type 0 to 3 into cell (column, row).
    virtual void DrawTile(qint16 column, qint16 row, qint16 type) = 0;
    // Shows what has been drawn at once, without waiting for the event loop.
    virtual void RefreshCanvas() = 0;
    // Paints cell iTile as the pointer does: the tile type, with the walkable
    // flag and layer of the window's properties panel.
    virtual void PaintCell(qint16 iTile, qint16 type) = 0;
    // True once the window has closed.
    virtual bool isClosed() const = 0;

protected:
    ~EditorSurface() = default;
};
