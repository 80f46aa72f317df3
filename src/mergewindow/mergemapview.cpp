/*
 * Paints one map of the merge from the session and reports the cells the user picks on it. With no
 * side set it shows the result, otherwise that version. Each paint reads the session afresh, so a
 * repaint is enough after a change. Mouse and keys only emit cellChosen; the selection moves when
 * the owner calls setSelected(), which lets one choice move several views.
 */
#include "mergemapview.h"

#include "render/cellmarks.h"
#include "render/geometry.h"
#include "render/mappicture.h"
#include "widgets/accessiblerole.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

// A settled conflict's outline: still in sight, no longer magenta.
constexpr QRgb SettledColour = 0xff008000;

// The corner of a cell that came from ours (blue) or theirs (orange).
QColor sideColour(MergeSide side)
{
    return side == MergeSide::Theirs ? QColor(224, 112, 0) : QColor(31, 95, 191);
}

} // namespace

MergeMapView::MergeMapView(const MergeSession &session, std::optional<MergeSide> side, int cellSize, QWidget *parent)
    : QWidget(parent), m_session(session), m_side(side), m_cellSize(cellSize)
{
    SetAccessibleRole(this, QAccessible::Canvas);
    // The extra pixel leaves room for the line at the far right and bottom edges.
    setFixedSize(MapColumns * cellSize + 1, MapRows * cellSize + 1);
    // Versions take focus by click only, so Tab stops at the result and passes over them.
    setFocusPolicy(side ? Qt::ClickFocus : Qt::StrongFocus);
}

// Emits nothing, so it can be called in answer to cellChosen without a loop.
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
    // A version may be missing, and side() is then null.
    const TileMap *map = m_side ? m_session.side(*m_side) : &m_session.result();
    if (!map) {
        painter.fillRect(rect(), palette().color(QPalette::Mid));
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("no common version"));
        return;
    }
    painter.drawImage(QRect(0, 0, MapColumns * m_cellSize + 1, MapRows * m_cellSize + 1), MapPicture(map->cells));
    if (!m_side)
        drawSideCorners(painter);
    drawConflicts(painter, *map);
    // On the result inside the outline, which stays in sight on the chosen
    // cell; around the cell on a version, too small to hold both.
    const int inset = m_side ? -1 : m_cellSize / 6 + 1;
    // With cells of 24 pixels the inset is 5, and the frame starts 5.5 inside the cell. On a
    // version it is -1, and the frame starts 0.5 outside.
    const QRectF chosen = QRectF(cellRect(m_selected)).adjusted(inset + 0.5, inset + 0.5, -inset - 0.5, -inset - 0.5);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(chosen);
    // White dashes over the black line keep the frame visible on dark and light tiles alike.
    painter.setPen(QPen(Qt::white, 1, Qt::DashLine));
    painter.drawRect(chosen);
}

// Each conflicting cell with the marks of the fields in which the versions
// and the result differ, and its outline, numbered on the result.
void MergeMapView::drawConflicts(QPainter &painter, const TileMap &map) const
{
    const QList<SessionConflict> &conflicts = m_session.conflicts();
    for (qsizetype k = 0, number = 0; k < conflicts.size(); ++k) {
        const qint16 cell = conflicts[k].cell;
        // The name's conflict has no cell to outline and takes no number, which keeps the numbers
        // equal to those in the window's list.
        if (cell < 0)
            continue;
        ++number;
        // A missing version adds no value, so it does not count as a difference.
        QList<MapCell> values{m_session.result().cells[cell]};
        for (const MergeSide side : {MergeSide::Base, MergeSide::Ours, MergeSide::Theirs})
            if (const TileMap *version = m_session.side(side))
                values.append(version->cells[cell]);
        const QRectF rect = cellRect(cell);
        DrawCellMarks(painter, rect, map.cells[cell], FieldsThatDiffer(values));
        DrawNumberedOutline(painter, rect, m_side ? 0 : int(number),
                            m_session.isSettled(k) ? SettledColour : OutlineColour);
    }
}

void MergeMapView::drawSideCorners(QPainter &painter) const
{
    const TileMap *base = m_session.side(MergeSide::Base);
    // A white edge keeps the corner in sight on a tile of its own colour.
    painter.setPen(QPen(Qt::white, 1));
    const int corner = m_cellSize / 3;
    for (qint16 i = 0; i < CellCount; ++i) {
        // Conflicting cells have their outline, and cells equal to base took nothing from a side.
        if (m_session.conflictOf(i) || (base && base->cells[i] == m_session.result().cells[i]))
            continue;
        const QList<MergeSide> holders = m_session.holders({i, std::nullopt});
        // Without base, a cell that ours and theirs both hold cannot be credited to one of them.
        if (!base && holders.contains(MergeSide::Ours) && holders.contains(MergeSide::Theirs))
            continue;
        const QRect cell = cellRect(i);
        painter.setBrush(sideColour(m_session.cameFrom(i)));
        // topRight() lies one pixel inside the edge, hence the 1. A cell of 24 at the origin has
        // it at (23, 0) and a corner of 8, giving the triangle (24, 0), (16, 0), (24, 8).
        painter.drawPolygon(QPolygon({cell.topRight() + QPoint(1, 0), cell.topRight() + QPoint(1 - corner, 0),
                                      cell.topRight() + QPoint(1, corner)}));
    }
}

void MergeMapView::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    const int column = at.x() / m_cellSize, row = at.y() / m_cellSize;
    // The extra pixel at the right or bottom edge divides to a column or row past the last, so a
    // press there chooses nothing.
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
    // Arrows with a modifier are passed on, as Alt+Up and Alt+Down belong to the window's conflict
    // commands.
    if (event->modifiers() != Qt::NoModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    // At an edge the position is held: left from column 0 gives -1, bounded to 0, and the same
    // cell is reported again.
    emit cellChosen(GetTile(qint16(qBound(0, column, MapColumns - 1)), qint16(qBound(0, row, MapRows - 1))));
}
