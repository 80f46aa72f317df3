// The drawing operations of the main window. Everything goes into the canvas
// image; the canvas shows it at the next paint, or at once through RefreshCanvas.

#include "frmmain.h"

#include "canvas.h"

#include "map/currentmap.h"
#include "render/tiles.h"

#include <QCoreApplication>

void frmMain::DrawTile(qint16 column, qint16 row, qint16 type)
{
    if (!IsTileType(type))
        return;
    Picture1->drawPicture({column, row}, TilePicture(type));
}

void frmMain::DrawEmpty(qint16 column, qint16 row)
{
    Picture1->fillWhite({column, row});
}

void frmMain::ClearCanvas()
{
    Picture1->clear(palette().color(QPalette::Base));
}

void frmMain::RefreshCanvas()
{
    Picture1->repaint();
}

// One pass per pair of lines, each after a yield, so the window keeps
// answering while the grid is redrawn.
void frmMain::DrawGrid()
{
    Picture1->drawGrid([] { QCoreApplication::processEvents(); });
}

void frmMain::NewMap()
{
    ClearCanvas();
    ResetMap();
    DrawGrid();
}

void frmMain::DrawCell(qint16 iTile)
{
    const CellPosition cell = TilePosition(iTile);
    if (Map[iTile].FXType == EmptyTile)
        DrawEmpty(cell.column, cell.row);
    else
        DrawTile(cell.column, cell.row, Map[iTile].FXType);
}
