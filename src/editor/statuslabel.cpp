#include "statuslabel.h"

#include "fonts.h"

#include <QMouseEvent>

StatusLabel::StatusLabel(const QString &caption, const QRect &geometry, QWidget *parent)
    : QLabel(parent)
{
    setFont(MsSerif());
    setGeometry(geometry);
    setCaption(caption);
}

void StatusLabel::setCaption(const QString &caption)
{
    setText(caption);
    resize(sizeHint().width(), height());
}

void StatusLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}
