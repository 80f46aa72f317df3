// Drawing on the canvas image. Everything goes into the image; the canvas
// shows it at the next paint, or at once through RefreshCanvas.

#include "frmmain.h"

#include "canvas.h"
#include "palettetile.h"

#include "map/mapmodel.h"

#include <QCoreApplication>
#include <QPainter>

namespace {

QRect cellRect(qint16 column, qint16 row)
{
    return {column * CellSize, row * CellSize, CellSize, CellSize};
}

// The cell's place on the canvas widget, inside its one-pixel border.
QRect cellOnWidget(qint16 column, qint16 row)
{
    return cellRect(column, row).translated(1, 1);
}

} // namespace

void frmMain::DrawTile(qint16 column, qint16 row, qint16 type)
{
    if (type < 0 || type > 3)
        return;
    QPainter painter(&Picture1->image());
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(cellRect(column, row).topLeft(), Tile[type]->image(), QRect(0, 0, CellSize, CellSize));
    Picture1->update(cellOnWidget(column, row));
}

void frmMain::DrawEmpty(qint16 column, qint16 row)
{
    QPainter(&Picture1->image()).fillRect(cellRect(column, row), Qt::white);
    Picture1->update(cellOnWidget(column, row));
}

void frmMain::ClearCanvas()
{
    Picture1->image().fill(palette().color(QPalette::Base));
    Picture1->update();
}

void frmMain::RefreshCanvas()
{
    Picture1->repaint();
}

// One pass per pair of lines, each after a yield, so the window keeps
// answering while the grid is redrawn. The painter lives for one pass only:
// a nested erase may draw into the image during the yield.
void frmMain::DrawGrid()
{
    const int width = Canvas::Width;
    const int height = Canvas::Height;
    for (int p = 0; p <= width || p <= height; p += CellSize) {
        QCoreApplication::processEvents();
        // One-pixel fills give the same pixels as lines, several times faster.
        QPainter painter(&Picture1->image());
        painter.fillRect(p, 0, 1, height, Qt::black);
        painter.fillRect(0, p, width, 1, Qt::black);
    }
    Picture1->update();
}

void frmMain::NewMap()
{
    ClearCanvas();
    ResetMap();
    DrawGrid();
}
