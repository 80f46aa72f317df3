#pragma once

#include "rawmap.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The three-way merge of maps, by cell and by field (tile type, walkable
// flag, layer, event) and of the name. A field changed on one side takes
// that side, the same change on both is taken once, and different changes
// are a conflict, settled with the side that conflicts take and listed.
//
// Lines the merge does not change keep their bytes, line ends included: a
// cell or a name taken whole from one side keeps that side's line, so that
// merging base, base and theirs gives theirs byte for byte. A cell whose
// fields come from both sides is written as the editor writes a cell, its
// event with the bytes it had. Whatever follows the last cell is ours.

enum class MergeSide { Ours, Theirs };

// One cell or the name that both sides changed their own way.
struct MergeConflict
{
    // The cell, or -1 for the name.
    qint16 cell = -1;
    // What conflicts, with the base's, ours and theirs values in words:
    // "tile: base grass, ours sand, theirs water"; or why the merged cell
    // could not be written.
    QStringList fields;
};

struct MergedMap
{
    QByteArray content;
    QList<MergeConflict> conflicts;
    // Whether the map reader reads content back as exactly the merged name
    // and cells; never for content longer than LargestMapFile.
    bool readsBack = false;
};

// base is null when the sides have no common version (a map added on both):
// then a field is taken where both sides agree, and conflicts otherwise.
MergedMap MergeMaps(const RawMap *base, const RawMap &ours, const RawMap &theirs, MergeSide conflictsTake);

// The conflict as one line: "cell 40 (column 4, row 2, line 42): tile: base
// grass, ours sand, theirs water; layer: ..." or "the name (line 1): ...".
QString ConflictWords(const MergeConflict &conflict);
