#pragma once

#include "map/mapmodel.h"

#include <QString>

// Cells and texts named as the status strip and the tool's messages name
// them, for the words of diff, textconv and the merge's conflicts; the
// tiles are named by map/tilenames.h.

// "cell 40 (column 4, row 2, line 42)": the cell's number counted row by
// row from 0 at the top left, and its line in the map file.
QString CellLabel(qint16 cell);

// The line of the map file that holds cell.
int CellLine(qint16 cell);

// text in double quotes, with backslashes, quotes and control characters
// escaped ("\r", "\n", "\t", "\x1b", "\x85"), so that a name or an event shows
// on one line whatever it holds.
QString QuotedText(const QString &text);
