/*
 * Lays the panels out in a row with the legend under them, all on one image. PanelOrigin and
 * LegendLineRect hold the layout, so the image's size and the drawing reckon from the same places.
 * ChangePicture first works out, for each cell, the fields that differ between the maps, then
 * hands the same marks to the drawing of each panel that has a map.
 */
#include "changepicture.h"

#include "render/geometry.h"
#include "render/mappicture.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

constexpr int Margin = 8;
constexpr int CaptionHeight = 18;
constexpr int LegendGap = 6;
constexpr int LegendLineHeight = 16;
constexpr int SwatchSize = 12;
constexpr int SwatchGap = 6;
// A legend line is cut to what fits the picture's width; a longer text
// (an event may be megabytes) is not even measured.
constexpr int LegendLineCharacters = 400;

// The cell's value on each panel that has a map.
QList<MapCell> valuesOf(const QList<PicturePanel> &panels, qint16 cell)
{
    QList<MapCell> values;
    // A panel without a map adds no value, so it does not count as a difference.
    for (const PicturePanel &panel : panels)
        if (panel.map)
            values.append(panel.map->cells[cell]);
    return values;
}

void drawPanel(QPainter &painter, QPoint origin, const TileMap &map, const QList<qint16> &cells,
               const QList<MarkedFields> &marks)
{
    painter.drawImage(origin, MapPicture(map.cells));
    // marks runs parallel to cells, and the number drawn is the index plus one: cells[0] is 1 on
    // each map.
    for (int k = 0; k < cells.size(); ++k) {
        const QRectF square = CellRect(TilePosition(cells[k])).translated(origin);
        DrawCellMarks(painter, square, map.cells[cells[k]], marks[k]);
        DrawNumberedOutline(painter, square, k + 1);
    }
}

void drawLegend(QPainter &painter, int width, const QStringList &legend)
{
    painter.fillRect(QRect(QPoint(Margin, LegendLineRect(width, 0).top() + 2), QSize(SwatchSize, SwatchSize)),
                     QColor(OutlineColour));
    for (int k = 0; k < legend.size(); ++k) {
        const QRect line = LegendLineRect(width, k);
        painter.drawText(line, Qt::AlignLeft | Qt::AlignTop,
                         painter.fontMetrics().elidedText(legend[k].left(LegendLineCharacters), Qt::ElideRight,
                                                          line.width()));
    }
}

} // namespace

QPoint PanelOrigin(int k)
{
    // Panel 0 starts at x 8 and panel 1 at 16 + MapWidth; y is 8 + 18 = 26 for each, below the
    // caption.
    return {Margin + k * (MapWidth + Margin), Margin + CaptionHeight};
}

QRect LegendLineRect(int pictureWidth, int k)
{
    const int left = Margin + SwatchSize + SwatchGap;
    return {left, PanelOrigin(0).y() + MapHeight + LegendGap + k * LegendLineHeight, pictureWidth - left - Margin,
            LegendLineHeight};
}

QImage ChangePicture(const QList<PicturePanel> &panels, const QList<qint16> &cells, const QStringList &legend)
{
    // One margin stands before the first panel and one behind each: two panels take 24 plus twice
    // MapWidth.
    const int width = Margin + int(panels.size()) * (MapWidth + Margin);
    // The line after the last sets the height: three legend lines end where index 3 would start,
    // plus a margin.
    QImage picture(width, LegendLineRect(width, int(legend.size())).top() + Margin, QImage::Format_RGB32);
    picture.fill(qRgb(232, 232, 232));
    QPainter painter(&picture);
    painter.setPen(Qt::black);
    QList<MarkedFields> marks;
    for (const qint16 cell : cells)
        marks.append(FieldsThatDiffer(valuesOf(panels, cell)));
    for (int k = 0; k < panels.size(); ++k) {
        const QPoint origin = PanelOrigin(k);
        painter.drawText(QRect(origin.x(), Margin, MapWidth, CaptionHeight), Qt::AlignLeft | Qt::AlignTop,
                         panels[k].caption);
        if (panels[k].map)
            drawPanel(painter, origin, *panels[k].map, cells, marks);
        else
            painter.fillRect(QRect(origin, QSize(MapWidth, MapHeight)), QColor(160, 160, 160));
    }
    drawLegend(painter, width, legend);
    return picture;
}
