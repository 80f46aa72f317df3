#pragma once

#include "map/mapmodel.h"

#include <QImage>
#include <QWidget>

// The pieces that floors are built from: the least work that each measured
// operation has to do, without the editor's code around it.

// A top-level widget that ignores every event it is sent.
QWidget &bareWidget();

// A widget of the canvas's size that paints one image and nothing else.
class ImageWidget : public QWidget
{
public:
    ImageWidget();
    QImage image;

protected:
    void paintEvent(QPaintEvent *event) override;
};
ImageWidget &bareCanvas();

// A plain copy of one 23 x 23 cell from the top-left of source into cell
// cell of target, one scan line at a time.
void copyCell(const QImage &source, QImage &target, CellPosition cell);

// The grid lines set straight into the image's pixels.
void setGridPixels(QImage &target);
