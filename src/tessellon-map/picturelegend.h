#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The legend under the pictures of diff --png and merge --png, one line
// each: the heading, the lines that name no cell (a name's change or
// conflict), then each outlined cell's words after the number the picture
// gives it, "1: cell 40 (column 4, row 2, line 42): walkable 1 → 0". A map
// may change every cell: past LegendCells the rest are counted, "and 278
// more cells", as the words printed beside the picture list them all.

constexpr qsizetype LegendCells = 10;

// cellWords(k) gives the words of the k-th outlined cell, asked only for
// the cells listed.
QStringList PictureLegend(const QString &heading, const QStringList &uncounted, qsizetype cells,
                          const std::function<QString(qsizetype)> &cellWords);
