#pragma once

#include <QImage>
#include <QPoint>
#include <QWidget>

// The map canvas: a one-pixel border around a drawing area backed by one
// persistent image, with the hover and selection outlines painted above it.
// Pointer input is passed on in drawing-area coordinates, with the buttons
// coded 1 (left), 2 (right) and 4 (middle).
class Canvas : public QWidget
{
    Q_OBJECT

public:
    static constexpr int Width = 414;
    static constexpr int Height = 368;

    explicit Canvas(QWidget *parent = nullptr);

    QImage &image() { return m_image; }
    const QImage &image() const { return m_image; }

    // Top-left pixels of the hover marker and of the selected-cell marker.
    QPoint shape1() const { return m_shape1; }
    QPoint shape2() const { return m_shape2; }
    void moveShape1(QPoint at);
    void moveShape2(QPoint at);

signals:
    void pointerMoved(int buttons, QPointF position);
    void pointerPressed(int button);
    void pointerReleased(int button);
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
