/*
 * Supplies bare widgets and direct pixel writes to compare the editor's drawing with. Each widget
 * is made and shown once, on first use, and kept until the program ends. The pixel functions work
 * on 32-bit images only, since they address scan lines as QRgb.
 */
#include "floors.h"

#include "map/mapmodel.h"

#include <QApplication>
#include <QPainter>

#include <cstring>

QWidget &bareWidget()
{
    static QWidget *widget = [] {
        auto *created = new QWidget;
        created->setMouseTracking(true);
        created->resize(416, 370);
        created->show();
        QApplication::processEvents();
        return created;
    }();
    return *widget;
}

ImageWidget::ImageWidget()
    : image(414, 368, QImage::Format_RGB32)
{
    image.fill(Qt::white);
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(416, 370);
}

void ImageWidget::paintEvent(QPaintEvent *)
{
    QPainter(this).drawImage(1, 1, image);
}

ImageWidget &bareCanvas()
{
    static ImageWidget *widget = [] {
        auto *created = new ImageWidget;
        created->show();
        QApplication::processEvents();
        return created;
    }();
    return *widget;
}

void copyCell(const QImage &source, QImage &target, CellPosition cell)
{
    const int x = cell.column * CellSize;
    const int y = cell.row * CellSize;
    for (int line = 0; line < CellSize; ++line) {
        // The cast comes before adding x, so x counts pixels and not bytes.
        std::memcpy(reinterpret_cast<QRgb *>(target.scanLine(y + line)) + x, source.constScanLine(line),
                    CellSize * sizeof(QRgb));
    }
}

void setGridPixels(QImage &target)
{
    const QRgb black = qRgb(0, 0, 0);
    // Starts at 0 and steps by 23, so a 414 x 368 image gets 18 vertical lines, the last at 391,
    // and 16 horizontal ones, the last at 345.
    for (int p = 0; p < target.width(); p += CellSize) {
        for (int y = 0; y < target.height(); ++y)
            reinterpret_cast<QRgb *>(target.scanLine(y))[p] = black;
    }
    for (int p = 0; p < target.height(); p += CellSize) {
        auto *line = reinterpret_cast<QRgb *>(target.scanLine(p));
        std::fill(line, line + target.width(), black);
    }
}
