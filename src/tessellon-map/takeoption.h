#pragma once

#include "mapversions/mapmerge.h"

#include <QString>
#include <QStringList>

// The values of --take as merge and resolve read them: "ours" or "theirs"
// settles every conflict that no other --take names; "CELL=SIDE" every
// conflicting field of a cell, "CELL.FIELD=SIDE" one of them, "name=SIDE"
// the name, SIDE one of ours, theirs and base. CELL is "COLUMN,ROW" or the
// cell's number, FIELD one of tile, walkable, layer and event.

// Adds each value's choice to choices; returns what is wrong with the first
// value that makes no sense, or nothing.
QString ParseTakes(const QStringList &values, MergeChoices &choices);

// Whether choices settle anything.
bool ChoosesAny(const MergeChoices &choices);

// Tells on standard error what choices did to the conflicts of the map at
// path: each take that names no conflict, then "PATH: 2 conflicts settled
// with theirs.", "PATH: 3 conflicts, 1 left unsettled; the file keeps ours
// for them." or, without choices, "PATH: 2 conflicts; the file keeps
// ours for them.".
void TellChoices(const QString &path, const MergedMap &merged, const MergeChoices &choices);
