/*
 * Shows one picture in a 25 by 25 pixel tile and reports left clicks on it; setBorder stores a
 * flag that the next paint turns into a black frame.
 */
#include "palettetile.h"

#include <QMouseEvent>
#include <QPainter>

PaletteTile::PaletteTile(const QImage &picture, QWidget *parent)
    : QWidget(parent), m_picture(picture)
{
    setFixedSize(25, 25);
}

void PaletteTile::setBorder(bool border)
{
    m_border = border;
    update();
}

void PaletteTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    // With a border the picture moves one pixel right and down, clear of the frame's top and left
    // lines.
    const int inset = m_border ? 1 : 0;
    painter.drawImage(inset, inset, m_picture);
    if (m_border) {
        painter.setPen(Qt::black);
        // drawRect covers one pixel more than the rectangle's size, so 24 by 24 puts the frame on
        // the tile's outermost pixels.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void PaletteTile::mouseReleaseEvent(QMouseEvent *event)
{
    // A press dragged off the tile before the release does not count as a click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}
