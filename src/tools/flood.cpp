// The Flood fill: every cell, row by row, gets the selected tile, walkable
// flag and layer, each read afresh at every step so that changes made while
// the fill yields reach the cells not yet filled.

#include "editor/frmmain.h"

#include "editor/layeredit.h"
#include "map/mapmodel.h"

#include <QCheckBox>
#include <QCoreApplication>

void frmMain::Flood(const qint16 &iTile)
{
    qint16 c = 0;
    qint16 r = 0;
    for (qint16 i = 0; i < CellCount; ++i, ++c) {
        QCoreApplication::processEvents();
        if (m_closed)
            return;
        if (c >= MapColumns) {
            c = 0;
            ++r;
        }
        DrawTile(c, r, iTile);
        Map[i].Walkable = chkWalkable->isChecked() ? 1 : 0;
        Map[i].Layer = PaintLayer(txtLayer->text());
        Map[i].FXType = iTile;
        RefreshCanvas();
    }
}
