#include "changepicture.h"

#include "render/mappicture.h"

#include <QPainter>

const QRgb OutlineColour = qRgb(255, 0, 255);

namespace {

constexpr int Margin = 8;
constexpr int CaptionHeight = 18;
constexpr int LegendHeight = 22;
constexpr int MapWidth = MapColumns * CellSize;
constexpr int MapHeight = MapRows * CellSize;

void outline(QPainter &painter, QPoint origin, qint16 cell)
{
    const CellPosition position = TilePosition(cell);
    const QRect square(origin.x() + position.column * CellSize, origin.y() + position.row * CellSize, CellSize, CellSize);
    for (int k = 0; k < OutlineWidth; ++k) {
        const QRect ring = square.adjusted(k, k, -k, -k);
        painter.fillRect(ring.left(), ring.top(), ring.width(), 1, OutlineColour);
        painter.fillRect(ring.left(), ring.bottom(), ring.width(), 1, OutlineColour);
        painter.fillRect(ring.left(), ring.top(), 1, ring.height(), OutlineColour);
        painter.fillRect(ring.right(), ring.top(), 1, ring.height(), OutlineColour);
    }
}

} // namespace

QPoint PanelOrigin(int k)
{
    return {Margin + k * (MapWidth + Margin), Margin + CaptionHeight};
}

QImage ChangePicture(const QList<PicturePanel> &panels, const QList<qint16> &cells, const QString &legend)
{
    const int width = Margin + int(panels.size()) * (MapWidth + Margin);
    const int height = PanelOrigin(0).y() + MapHeight + LegendHeight + Margin;
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(qRgb(232, 232, 232));
    QPainter painter(&picture);
    painter.setPen(Qt::black);
    for (int k = 0; k < panels.size(); ++k) {
        const QPoint origin = PanelOrigin(k);
        painter.drawText(QRect(origin.x(), Margin, MapWidth, CaptionHeight), Qt::AlignLeft | Qt::AlignTop,
                         panels[k].caption);
        if (!panels[k].map) {
            painter.fillRect(QRect(origin, QSize(MapWidth, MapHeight)), QColor(160, 160, 160));
            continue;
        }
        painter.drawImage(origin, MapPicture(panels[k].map->cells));
        for (const qint16 cell : cells)
            outline(painter, origin, cell);
    }
    const int legendTop = PanelOrigin(0).y() + MapHeight + 6;
    const QRect swatch(Margin, legendTop + 2, 12, 12);
    painter.fillRect(swatch, OutlineColour);
    painter.drawText(QRect(swatch.right() + 6, legendTop, width - swatch.right() - 6 - Margin, LegendHeight - 6),
                     Qt::AlignLeft | Qt::AlignTop, legend);
    return picture;
}
