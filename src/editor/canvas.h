#pragma once

#include "map/mapmodel.h"
#include "render/geometry.h"

#include <QImage>
#include <QPoint>
#include <QWidget>

#include <functional>

// The map canvas: a one-pixel border around a drawing area backed by one
// persistent image, with the hover and selection outlines painted above it.
// The image changes only through the drawing operations below; pointer input
// is passed on in drawing-area coordinates.
class Canvas : public QWidget
{
    Q_OBJECT

public:
    static constexpr int Width = MapWidth;
    static constexpr int Height = MapHeight;
    static constexpr int Border = 1;

    explicit Canvas(QWidget *parent = nullptr);

    const QImage &image() const { return m_image; }

    // The drawing area in widget pixels, inside the border.
    static QRect drawingArea() { return {Border, Border, Width, Height}; }
    // The widget pixel at the middle of a cell, where a pointer would click it.
    static QPoint cellCentre(CellPosition cell);

    // Copies the top-left 23 x 23 pixels of picture into the cell, replacing
    // every pixel there.
    void drawPicture(CellPosition cell, const QImage &picture);
    void fillWhite(CellPosition cell);
    // A cell of the map as every picture of the map draws it.
    void drawCell(CellPosition cell, qint16 type);
    void clear(const QColor &background);
    // One vertical and one horizontal black line per pass, at x = y = 23k for
    // k = 0 to 18; yield runs before each pass and may draw into the image.
    void drawGrid(const std::function<void()> &yield);

    // Top-left pixels of the hover marker and of the selected-cell marker.
    QPoint shape1() const { return m_shape1; }
    QPoint shape2() const { return m_shape2; }
    void moveShape1(QPoint at);
    void moveShape2(QPoint at);

signals:
    void pointerMoved(Qt::MouseButtons buttons, QPointF position);
    void pointerPressed(Qt::MouseButton button);
    void pointerReleased(Qt::MouseButton button);
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QImage m_image;
    QPoint m_shape1;
    QPoint m_shape2;
};
