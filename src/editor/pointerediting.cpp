// Painting and erasing with the pointer, and the status strip that describes
// the cell under it.

#include "frmmain.h"

#include "canvas.h"

#include "map/currentmap.h"
#include "render/geometry.h"
#include "widgets/layeredit.h"
#include "widgets/statuslabel.h"

#include <QCheckBox>

#include <cmath>

void frmMain::pointerMoved(Qt::MouseButtons buttons, QPointF position)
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
    Picture1->moveShape1(CellRect(CursorCell).topLeft());

    // Buttons beyond the three of a mouse play no part.
    editCursorCell(buttons & (Qt::LeftButton | Qt::RightButton | Qt::MiddleButton));
}

void frmMain::pointerPressed(Qt::MouseButton button)
{
    editCursorCell(button);
}

// Exactly the left button paints, exactly the right one erases.
void frmMain::editCursorCell(Qt::MouseButtons buttons)
{
    if (buttons == Qt::LeftButton)
        PaintCell(GetTile(CursorCell.column, CursorCell.row), SelectedTile);
    else if (buttons == Qt::RightButton)
        eraseCell();
}

void frmMain::pointerReleased()
{
    lblSelTile->setCaption(QStringLiteral("Selceted Tile: %1").arg(GetTile(CursorCell.column, CursorCell.row)));
    Picture1->moveShape2(CellRect(CursorCell).topLeft());
}

void frmMain::PaintCell(qint16 iTile, qint16 type)
{
    const CellPosition cell = TilePosition(iTile);
    DrawTile(cell.column, cell.row, type);
    SetCell(iTile, type, chkWalkable->isChecked() ? 1 : 0, PaintLayer(txtLayer->text()));
}

void frmMain::eraseCell()
{
    DrawEmpty(CursorCell.column, CursorCell.row);
    EraseCell(GetTile(CursorCell.column, CursorCell.row));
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
