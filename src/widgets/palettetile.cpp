#include "palettetile.h"

#include "accessiblerole.h"

#include <QMouseEvent>
#include <QPainter>

PaletteTile::PaletteTile(const QImage &picture, QWidget *parent)
    : QWidget(parent), m_picture(picture)
{
    setFixedSize(25, 25);
    SetAccessibleRole(this, QAccessible::Graphic);
}

void PaletteTile::setBorder(bool border)
{
    m_border = border;
    update();
}

// The border is the black ground left around the picture: the picture fills
// the inside exactly, and no pen stroke can fall between device pixels.
void PaletteTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_border ? QBrush(Qt::black) : palette().base());
    const int inset = m_border ? 1 : 0;
    painter.drawImage(inset, inset, m_picture);
}

void PaletteTile::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}
