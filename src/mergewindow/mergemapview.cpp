#include "mergemapview.h"

#include "render/geometry.h"
#include "render/mappicture.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

// Magenta: no tile picture holds it, so the outline shows on every tile.
const QColor Unsettled(255, 0, 255);
const QColor Settled(0, 128, 0);

} // namespace

MergeMapView::MergeMapView(const MergeSession &session, std::optional<MergeSide> side, int cellSize, QWidget *parent)
    : QWidget(parent), m_session(session), m_side(side), m_cellSize(cellSize)
{
    setFixedSize(MapColumns * cellSize + 1, MapRows * cellSize + 1);
    setFocusPolicy(side ? Qt::ClickFocus : Qt::StrongFocus);
}

QColor MergeMapView::sideColour(MergeSide side)
{
    return side == MergeSide::Theirs ? QColor(224, 112, 0) : QColor(31, 95, 191);
}

void MergeMapView::setSelected(qint16 cell)
{
    m_selected = cell;
    update();
}

QRect MergeMapView::cellRect(qint16 cell) const
{
    const CellPosition at = TilePosition(cell);
    return {at.column * m_cellSize, at.row * m_cellSize, m_cellSize, m_cellSize};
}

void MergeMapView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const TileMap *map = m_side ? m_session.side(*m_side) : &m_session.result();
    if (!map) {
        painter.fillRect(rect(), palette().color(QPalette::Mid));
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("no common version"));
        return;
    }
    painter.drawImage(QRect(0, 0, MapColumns * m_cellSize + 1, MapRows * m_cellSize + 1), MapPicture(map->cells));
    if (!m_side)
        drawSideCorners(painter);
    drawConflicts(painter);
    // Inside the outline, which stays in sight on the chosen cell.
    const int inset = m_cellSize / 6 + 1;
    const QRectF chosen = QRectF(cellRect(m_selected)).adjusted(inset + 0.5, inset + 0.5, -inset - 0.5, -inset - 0.5);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(chosen);
    painter.setPen(QPen(Qt::white, 1, Qt::DashLine));
    painter.drawRect(chosen);
}

void MergeMapView::drawConflicts(QPainter &painter) const
{
    QFont font = painter.font();
    font.setPixelSize(9);
    font.setBold(true);
    painter.setFont(font);
    const QList<SessionConflict> &conflicts = m_session.conflicts();
    for (qsizetype k = 0, number = 0; k < conflicts.size(); ++k) {
        if (conflicts[k].cell < 0)
            continue;
        ++number;
        const bool settled = m_session.isSettled(k);
        const QRect cell = cellRect(conflicts[k].cell);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(settled ? Settled : Unsettled, 3, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.drawRect(QRectF(cell).adjusted(1.5, 1.5, -1.5, -1.5));
        if (m_side)
            continue;
        const QString label = QString::number(number);
        const QRect box(cell.left(), cell.top(), painter.fontMetrics().horizontalAdvance(label) + 3, 10);
        painter.fillRect(box, settled ? Settled : Unsettled);
        painter.setPen(Qt::white);
        painter.drawText(box, Qt::AlignCenter, label);
    }
}

void MergeMapView::drawSideCorners(QPainter &painter) const
{
    const TileMap *base = m_session.side(MergeSide::Base);
    painter.setPen(Qt::NoPen);
    const int corner = m_cellSize / 3;
    for (qint16 i = 0; i < CellCount; ++i) {
        if (m_session.conflictOf(i) || (base && base->cells[i] == m_session.result().cells[i]))
            continue;
        const QList<MergeSide> holders = m_session.holders({i, std::nullopt});
        if (!base && holders.contains(MergeSide::Ours) && holders.contains(MergeSide::Theirs))
            continue;
        const QRect cell = cellRect(i);
        painter.setBrush(sideColour(m_session.cameFrom(i)));
        painter.drawPolygon(QPolygon({cell.topRight() + QPoint(1, 0), cell.topRight() + QPoint(1 - corner, 0),
                                      cell.topRight() + QPoint(1, corner)}));
    }
}

void MergeMapView::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    const int column = at.x() / m_cellSize, row = at.y() / m_cellSize;
    if (column < 0 || column >= MapColumns || row < 0 || row >= MapRows)
        return;
    emit cellChosen(GetTile(qint16(column), qint16(row)));
}

void MergeMapView::keyPressEvent(QKeyEvent *event)
{
    const CellPosition at = TilePosition(m_selected);
    int column = at.column, row = at.row;
    switch (event->key()) {
    case Qt::Key_Left: --column; break;
    case Qt::Key_Right: ++column; break;
    case Qt::Key_Up: --row; break;
    case Qt::Key_Down: ++row; break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    if (event->modifiers() != Qt::NoModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    emit cellChosen(GetTile(qint16(qBound(0, column, MapColumns - 1)), qint16(qBound(0, row, MapRows - 1))));
}
