#pragma once

#include <QColor>
#include <QPointF>
#include <QStringView>

class QPainter;

// Letters of whole squares, five high, for the marks on a cell: drawn with
// fills alone, they are as sharp as the grid at any scale and need no font.
// They hold the digits, "-", "?", "M", "W", "D", a tick ("v") and a cross
// ("x"); any other character is left out.

// The width of text in squares, a square between letters.
int GlyphsWidth(QStringView text);

// Draws text with its top left at topLeft, each square unit x unit.
void DrawGlyphs(QPainter &painter, QPointF topLeft, qreal unit, QStringView text, const QColor &colour);
