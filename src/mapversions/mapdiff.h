#pragma once

#include "rawmap.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The difference of two maps by cell and by field, in words for people and
// in JSON for programs. A null map stands for a file that does not exist:
// against it every cell and the name count as changed. Maps are compared by
// their file's fields; only the cells told are made texts.

struct MapDiff
{
    bool nameChanged = false;
    // The changed cells, in order.
    QList<qint16> cells;

    bool empty() const { return !nameChanged && cells.isEmpty(); }
};

MapDiff CompareMaps(const RawMap *before, const RawMap *after);

// A changed name, "name (line 1): "Island" → "Isle"", and a changed cell,
// "cell 40 (column 4, row 2, line 42): tile grass → sand, walkable 0 → 1":
// the lines of DiffWords, for the legend of a picture too.
QString NameChangeWords(const RawMap *before, const RawMap *after);
QString CellChangeWords(qint16 cell, const RawMap *before, const RawMap *after);

// One line per changed cell, "cell 40 (column 4, row 2, line 42): tile grass
// → sand, walkable 0 → 1", the name's change first, and a last line with
// the number of changed cells.
QString DiffWords(const MapDiff &diff, const RawMap *before, const RawMap *after);

// {"name": {"old": ..., "new": ...} or null, "cells": [{"cell", "column",
// "row", "line", and for each changed field {"old", "new"}}]}; a side that
// does not exist is null.
QByteArray DiffJson(const MapDiff &diff, const RawMap *before, const RawMap *after);
