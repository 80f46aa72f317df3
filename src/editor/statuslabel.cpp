/*
 * A clickable label that fits its width to its caption and remembers the width of each caption it
 * has shown.
 */
#include "statuslabel.h"

#include "fonts.h"

#include <QMouseEvent>

StatusLabel::StatusLabel(const QString &caption, const QRect &geometry, QWidget *parent)
    : QLabel(parent)
{
    // Captions quote map names from files and from the user: never rich text.
    setTextFormat(Qt::PlainText);
    setFont(MsSerif());
    setGeometry(geometry);
    // Comes after the font, since the measured width depends on it, and after the geometry, whose
    // width it replaces unless the caption is empty.
    setCaption(caption);
}

void StatusLabel::setCaption(const QString &caption)
{
    if (caption == text())
        return;
    setText(caption);
    // Measuring is done once per caption; the stored widths hold only as long as the font stays
    // the same.
    auto width = m_widths.constFind(caption);
    if (width == m_widths.cend())
        width = m_widths.insert(caption, sizeHint().width());
    resize(*width, height());
}

void StatusLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}
