// Painting and erasing with the pointer, and the status strip that describes
// the cell under it.

#include "frmmain.h"

#include "canvas.h"
#include "layeredit.h"
#include "statuslabel.h"

#include "map/mapmodel.h"

#include <QCheckBox>

#include <cmath>

namespace {

constexpr int LeftButton = 1;
constexpr int RightButton = 2;

QPoint markerPlace(CellPosition cell)
{
    return {cell.column * CellSize, cell.row * CellSize};
}

} // namespace

void frmMain::pointerMoved(int buttons, QPointF position)
{
    // Truncation toward zero: up to 22 pixels left of or above the canvas
    // still count as column 0 or row 0.
    const double column = std::trunc(position.x() / CellSize);
    const double row = std::trunc(position.y() / CellSize);
    if (column < 0 || column >= MapColumns || row < 0 || row >= MapRows)
        return;

    CursorCell = {qint16(column), qint16(row)};
    const qint16 i = GetTile(CursorCell.column, CursorCell.row);
    lblTile->setCaption(QStringLiteral("Tile: %1").arg(i));
    GetFXType(i);
    GetWalkable(i);
    GetLayer(i);
    GetEvent(i);
    Picture1->moveShape1(markerPlace(CursorCell));

    if (buttons == LeftButton)
        paintCell();
    else if (buttons == RightButton)
        eraseCell();
}

void frmMain::pointerPressed(int button)
{
    if (button == LeftButton)
        paintCell();
    else if (button == RightButton)
        eraseCell();
}

void frmMain::pointerReleased(int)
{
    lblSelTile->setCaption(QStringLiteral("Selceted Tile: %1").arg(GetTile(CursorCell.column, CursorCell.row)));
    Picture1->moveShape2(markerPlace(CursorCell));
}

void frmMain::paintCell()
{
    MapCell &cell = Map[GetTile(CursorCell.column, CursorCell.row)];
    DrawTile(CursorCell.column, CursorCell.row, SelectedTile);
    cell.FXType = SelectedTile;
    cell.Walkable = chkWalkable->isChecked() ? 1 : 0;
    cell.Layer = PaintLayer(txtLayer->text());
}

void frmMain::eraseCell()
{
    MapCell &cell = Map[GetTile(CursorCell.column, CursorCell.row)];
    DrawEmpty(CursorCell.column, CursorCell.row);
    cell.FXType = EmptyTile;
    cell.Walkable = 0;
    cell.Layer = 1;
    DrawGrid();
}

void frmMain::GetFXType(qint16 iTile)
{
    lblFXType->setCaption(QStringLiteral("FXType: %1").arg(Map[iTile].FXType));
}

void frmMain::GetWalkable(qint16 iTile)
{
    lblWalkable->setCaption(Map[iTile].Walkable == 1 ? QStringLiteral("Walkable: Yes") : QStringLiteral("Walkable: No"));
}

void frmMain::GetLayer(qint16 iTile)
{
    lblLayer->setCaption(QStringLiteral("Layer: %1/9").arg(Map[iTile].Layer));
}

void frmMain::GetEvent(qint16 iTile)
{
    switch (EventKind(Map[iTile].Event)) {
    case EventForm::None:
        lblEvent->setCaption(QStringLiteral("Event: None"));
        break;
    case EventForm::Message:
        lblEvent->setCaption(QStringLiteral("Event: MSG"));
        break;
    case EventForm::Warp:
        lblEvent->setCaption(QStringLiteral("Event: WARP"));
        break;
    case EventForm::Damage:
        lblEvent->setCaption(QStringLiteral("Event: Damage Point"));
        break;
    case EventForm::Unrecognised:
        break;
    }
}
