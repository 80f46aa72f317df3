#pragma once

#include "map/mapmodel.h"

#include <QImage>

// Drawing one cell into a picture of the whole map; each replaces every
// pixel of the cell.

// Copies the top-left 23 x 23 pixels of picture into the cell.
void DrawPicture(QImage &image, CellPosition cell, const QImage &picture);

void FillWhite(QImage &image, CellPosition cell);

// The tile picture of type, or white for any type that is no tile type.
void DrawCell(QImage &image, CellPosition cell, qint16 type);
