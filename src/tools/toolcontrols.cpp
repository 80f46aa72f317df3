#include "toolcontrols.h"

#include "editor/tilepictures.h"

#include <QPainter>

TileBox::TileBox(qint16 type, QWidget *parent)
    : QWidget(parent), m_type(type)
{
    setFixedSize(25, 25);
}

void TileBox::paintEvent(QPaintEvent *)
{
    // The border is the black ground left around the picture, which fills
    // the inside exactly; no pen stroke can fall between device pixels.
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.drawImage(1, 1, TilePicture(m_type));
}

std::array<TileBox *, 4> MakeSelTiles(QWidget *parent, const std::array<int, 4> &rowTops)
{
    constexpr std::array<qint16, 4> typeShown = {1, 0, 2, 3};
    std::array<TileBox *, 4> boxes{};
    for (int k = 0; k < 4; ++k) {
        const qint16 type = typeShown[k];
        boxes[k] = new TileBox(type, parent);
        boxes[k]->setObjectName(QStringLiteral("SelTile%1").arg(k));
        boxes[k]->move(8, rowTops[type]);
        boxes[k]->setAccessibleName(TileName(type));
    }
    return boxes;
}
