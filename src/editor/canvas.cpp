#include "canvas.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int Border = 1;
constexpr int MarkerSize = 24;

int buttonCodes(Qt::MouseButtons buttons)
{
    return int(buttons & (Qt::LeftButton | Qt::RightButton | Qt::MiddleButton));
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
}

void Canvas::moveShape1(QPoint at)
{
    m_shape1 = at;
    update();
}

void Canvas::moveShape2(QPoint at)
{
    m_shape2 = at;
    update();
}

void Canvas::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(Qt::black);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.drawImage(Border, Border, m_image);

    painter.setPen(Qt::red);
    for (QPoint marker : {m_shape2, m_shape1})
        painter.drawRect(marker.x() + Border, marker.y() + Border, MarkerSize - 1, MarkerSize - 1);
}

void Canvas::mouseMoveEvent(QMouseEvent *event)
{
    emit pointerMoved(buttonCodes(event->buttons()), drawingAreaPosition(event));
}

void Canvas::mousePressEvent(QMouseEvent *event)
{
    emit pointerPressed(buttonCodes(event->button()));
}

void Canvas::mouseReleaseEvent(QMouseEvent *event)
{
    emit pointerReleased(buttonCodes(event->button()));
}

// The first click of a double-click has already pressed and released; the
// second press only opens the event dialog.
void Canvas::mouseDoubleClickEvent(QMouseEvent *)
{
    emit doubleClicked();
}
