#include "grid.h"

#include "geometry.h"

#include <QPainter>

// The painter lives for one pass only, so that whatever beforePass draws
// into the image never meets a painter that is still open.
void DrawGrid(QImage &image, const std::function<void()> &beforePass)
{
    for (int p = 0; p <= MapWidth || p <= MapHeight; p += CellSize) {
        if (beforePass)
            beforePass();
        // One-pixel fills give the same pixels as lines, several times faster.
        QPainter painter(&image);
        painter.fillRect(p, 0, 1, MapHeight, Qt::black);
        painter.fillRect(0, p, MapWidth, 1, Qt::black);
    }
}
