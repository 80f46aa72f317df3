#pragma once

#include "map/mapmodel.h"

#include <QFlags>
#include <QList>
#include <QRectF>
#include <QRgb>

class QPainter;

// Marks drawn over a cell in question, so that every field shows where a
// tile picture alone would hide it: a walkable flag, a layer or an event
// that changed or conflicts, and an empty cell beside snow and ice. They are
// drawn into the cell's rectangle at any size, on any painter: every length
// below is in 23ths of the cell's width, "units", which are pixels at the
// map's own scale. Marks of the same values are the same pixels, so two
// pictures of a cell differ wherever a marked field does.

enum class MarkedField { Tile = 0x1, Walkable = 0x2, Layer = 0x4, Event = 0x8 };
Q_DECLARE_FLAGS(MarkedFields, MarkedField)
Q_DECLARE_OPERATORS_FOR_FLAGS(MarkedFields)

// The fields in which any two of cells differ.
MarkedFields FieldsThatDiffer(const QList<MapCell> &cells);

// Draws the marks of fields over value's cell, already drawn in cell; each
// mark shows the field's value, white boxes with black figures, coloured
// ones with white:
// - Tile: a grey hatch over a cell without a tile picture (an empty cell).
// - Layer: the layer's number on white, at the top left.
// - Event: at the top right, the kind's letter on the kind's colour (M
//   message on blue, W warp on violet, D damage on orange, ? any other on
//   grey) over a bar in a colour taken from the text, so that two texts of
//   one kind differ too (mostly: eight colours); "-" on white without one.
// - Walkable: at the bottom left, a tick on green for 1, a cross on red for
//   0, "?" on amber for any other number.
void DrawCellMarks(QPainter &painter, const QRectF &cell, const MapCell &value, MarkedFields fields);

// Magenta: no tile picture holds it, so the outline shows on every tile.
extern const QRgb OutlineColour;

// The outline's width inside the cell's edge, in units.
constexpr int OutlineWidth = 3;

// The outline of a cell in question, with number in white on a tag of the
// outline's colour at its bottom right corner, where no mark is; drawn
// after the marks. Number 0 draws the outline alone: for a map drawn so
// small that its figures cannot be read. Another colour tells a cell that
// is no longer in question, such as a settled conflict.
void DrawNumberedOutline(QPainter &painter, const QRectF &cell, int number, QRgb colour = OutlineColour);
