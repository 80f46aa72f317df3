#pragma once

#include <QList>
#include <QString>

// Cells named in messages as a Tiled user finds them: by index, column and
// row, which Tiled shows for the pointer and in each rectangle's name.

// "cell 17 (column 17, row 0)"
QString CellName(int index);

// "cells 17 (column 17, row 0) and 40 (column 4, row 2)"; a long list names
// the first few and counts the rest, so that a message stays one line.
QString CellList(const QList<int> &indexes);

