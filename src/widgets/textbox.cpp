#include "textbox.h"

#include "undokeys.h"

#include <QPainter>
#include <QTextBlock>

#include <cmath>

namespace {

// Left and top only: a margin on the right would break the designed lines
// that fill a box's whole width.
constexpr QMargins InnerMargin(1, 1, 0, 0);

} // namespace

TextBox::TextBox(QWidget *parent)
    : QPlainTextEdit(parent)
{
    // The text starts at the margin's edge, and the margin shows the box's
    // ground: the inside of a disabled box is greyed as a whole.
    document()->setDocumentMargin(0);
    setViewportMargins(InnerMargin);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    // The box's own typing, not the map behind its window.
    KeepUndoKeys(this);
}

void TextBox::paintEvent(QPaintEvent *event)
{
    QPlainTextEdit::paintEvent(event);
    const int bottom = wholeLinesBottom();
    if (bottom < viewport()->height())
        QPainter(viewport()).fillRect(0, bottom, viewport()->width(), viewport()->height() - bottom,
                                      viewport()->palette().brush(viewport()->backgroundRole()));
}

// The first pixel row below the last line in view that the view holds whole.
int TextBox::wholeLinesBottom() const
{
    const QPointF offset = contentOffset();
    const qreal height = viewport()->height();
    qreal bottom = 0;
    for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
        if (!block.isVisible())
            continue;
        const QPointF top = blockBoundingGeometry(block).translated(offset).topLeft();
        const QTextLayout *layout = block.layout();
        for (int k = 0; k < layout->lineCount(); ++k) {
            const qreal lineBottom = top.y() + layout->lineAt(k).rect().bottom();
            if (lineBottom > height)
                return int(std::ceil(bottom));
            bottom = lineBottom;
        }
    }
    return int(std::ceil(height));
}
