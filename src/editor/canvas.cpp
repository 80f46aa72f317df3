#include "canvas.h"

#include "render/celldrawing.h"
#include "render/grid.h"
#include "widgets/accessiblerole.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int Border = Canvas::Border;
constexpr int MarkerSize = 24;

// Filled one-pixel strips rather than pen strokes: at a whole device pixel
// ratio they cover whole device pixels, so the outline stays one sharp pixel.
void drawOutline(QPainter &painter, QRect rect, QColor colour)
{
    painter.fillRect(rect.left(), rect.top(), rect.width(), 1, colour);
    painter.fillRect(rect.left(), rect.bottom(), rect.width(), 1, colour);
    painter.fillRect(rect.left(), rect.top(), 1, rect.height(), colour);
    painter.fillRect(rect.right(), rect.top(), 1, rect.height(), colour);
}

// Moving an outline repaints only its old and new places, not the whole canvas.
QRect markerRect(QPoint at)
{
    return QRect(at + QPoint(Border, Border), QSize(MarkerSize, MarkerSize));
}

QPointF drawingAreaPosition(const QMouseEvent *event)
{
    return event->position() - QPointF(Border, Border);
}

} // namespace

Canvas::Canvas(QWidget *parent)
    : QWidget(parent), m_image(Width, Height, QImage::Format_RGB32)
{
    setFixedSize(Width + 2 * Border, Height + 2 * Border);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    SetAccessibleRole(this, QAccessible::Canvas);
}

QPoint Canvas::cellCentre(CellPosition cell)
{
    return CellRect(cell).translated(Border, Border).topLeft() + QPoint(CellSize / 2, CellSize / 2);
}

// Each operation repaints only what it changed, at the next paint.
void Canvas::drawPicture(CellPosition cell, const QImage &picture)
{
    DrawPicture(m_image, cell, picture);
    update(CellRect(cell).translated(Border, Border));
}

void Canvas::fillWhite(CellPosition cell)
{
    FillWhite(m_image, cell);
    update(CellRect(cell).translated(Border, Border));
}

void Canvas::drawCell(CellPosition cell, qint16 type)
{
    DrawCell(m_image, cell, type);
    update(CellRect(cell).translated(Border, Border));
}

void Canvas::clear(const QColor &background)
{
    m_image.fill(background);
    update();
}

void Canvas::drawGrid(const std::function<void()> &yield)
{
    DrawGrid(m_image, yield);
    update();
}

void Canvas::moveShape1(QPoint at)
{
    update(markerRect(m_shape1));
    m_shape1 = at;
    update(markerRect(m_shape1));
}

void Canvas::moveShape2(QPoint at)
{
    update(markerRect(m_shape2));
    m_shape2 = at;
    update(markerRect(m_shape2));
}

void Canvas::paintEvent(QPaintEvent *)
{
    // The border is the black ground left around the image.
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.drawImage(Border, Border, m_image);
    // The outlines of the last column and row reach one pixel past the
    // drawing area; the border stays black there.
    painter.setClipRect(drawingArea());
    for (QPoint marker : {m_shape2, m_shape1})
        drawOutline(painter, markerRect(marker), Qt::red);
}

void Canvas::mouseMoveEvent(QMouseEvent *event)
{
    emit pointerMoved(event->buttons(), drawingAreaPosition(event));
}

void Canvas::mousePressEvent(QMouseEvent *event)
{
    emit pointerPressed(event->button());
}

void Canvas::mouseReleaseEvent(QMouseEvent *event)
{
    emit pointerReleased(event->button());
}

// The first click of a double-click has already pressed and released. The
// second press of a left double-click only opens the event dialog; that of
// any other button is an ordinary press.
void Canvas::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
    else
        mousePressEvent(event);
}
