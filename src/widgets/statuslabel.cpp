#include "statuslabel.h"

#include "fonts.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

#include <algorithm>

namespace {

// Captions up to this length are measured whole.
constexpr qsizetype ShortCaption = 64;

// Right-to-left text is reordered over the whole caption, so a start of it
// may not show what the whole would show at the same place.
bool hasRightToLeft(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        switch (c.direction()) {
        case QChar::DirR: case QChar::DirAL: case QChar::DirRLE: case QChar::DirRLO: case QChar::DirRLI:
            return true;
        default:
            return false;
        }
    });
}

// A cut before position that does not split a character or a mark from its base.
qsizetype characterBoundary(const QString &text, qsizetype position)
{
    while (position < text.size() && (text[position].isLowSurrogate() || text[position].isMark()))
        ++position;
    return position;
}

} // namespace

StatusLabel::StatusLabel(const QString &caption, const QRect &geometry, QWidget *parent)
    : QLabel(parent)
{
    // Captions quote map names from files and from the user: never rich text.
    setTextFormat(Qt::PlainText);
    setFont(MsSerif());
    setGeometry(geometry);
    setCaption(caption);
}

void StatusLabel::setCaption(const QString &caption)
{
    if (caption == text())
        return;
    setText(caption);
    m_shown = visiblePart(caption);
    auto width = m_widths.constFind(caption);
    if (width == m_widths.cend()) {
        const int measured = m_shown.size() == caption.size()
                                 ? sizeHint().width()
                                 : fontMetrics().horizontalAdvance(m_shown) + contentsMargins().left()
                                       + contentsMargins().right();
        width = m_widths.insert(caption, measured);
    }
    resize(*width, height());
}

// Doubles a start of the caption until it is wider than the room left of the
// parent's right edge: the cost follows the room, not the caption.
QString StatusLabel::visiblePart(const QString &caption) const
{
    if (caption.size() <= ShortCaption || hasRightToLeft(caption))
        return caption;
    const int room = parentWidget()->width() - x();
    for (qsizetype length = ShortCaption; length < caption.size(); length *= 2) {
        const QString start = caption.left(characterBoundary(caption, length));
        if (fontMetrics().horizontalAdvance(start) > room)
            return start;
    }
    return caption;
}

// QLabel's own painting lays out the whole text, and wraps it onto a second
// row once it is wider than Qt's longest line (2^24 pixels).
void StatusLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawFrame(&painter);
    style()->drawItemText(&painter, contentsRect(), int(QStyle::visualAlignment(layoutDirection(), alignment())),
                          palette(), isEnabled(), m_shown, foregroundRole());
}

void StatusLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}
