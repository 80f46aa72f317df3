#pragma once

#include <QWidget>

#include <array>

// A picture box of the bulk-tool dialogs: one tile picture inside a flat
// one-pixel border, 25 x 25 pixels in all. It only shows the picture.
class TileBox : public QWidget
{
    Q_OBJECT

public:
    TileBox(qint16 type, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qint16 m_type;
};

// The picture boxes SelTile(0) to SelTile(3) at the left edge, tile type t
// on the row whose top is rowTops[t]. The first two indexes are crossed:
// SelTile(1) shows type 0 and SelTile(0) shows type 1.
std::array<TileBox *, 4> MakeSelTiles(QWidget *parent, const std::array<int, 4> &rowTops);
