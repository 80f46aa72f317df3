#pragma once

#include "cellfields.h"
#include "rawmap.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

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

// The version a settled conflict takes. Base is for a choice alone: the
// automatic merge never takes it.
enum class MergeSide { Ours, Theirs, Base };

// One conflict settled with a side: the name's (cell -1), one field of a
// cell's, or with no field every conflicting field of the cell.
struct MergeTake
{
    qint16 cell = -1;
    std::optional<CellField> field;
    MergeSide side = MergeSide::Ours;
};

// How the conflicts are settled: by the takes that name them, the rest by
// rest. Without rest they keep ours and stay unsettled, as git's merge
// driver leaves them.
struct MergeChoices
{
    std::optional<MergeSide> rest;
    QList<MergeTake> takes;

    MergeChoices() = default;
    // Every conflict settled with one side.
    MergeChoices(MergeSide all) : rest(all) {}
};

// One field that both sides changed their own way, or the name's.
struct FieldConflict
{
    // The field; none for the name, or for a cell that cannot be written.
    std::optional<CellField> field;
    // With the base's, ours and theirs values in words: "tile: base grass,
    // ours sand, theirs water"; or why the merged cell could not be written.
    QString words;
    // The side a choice settled it with; none while it keeps ours unsettled.
    std::optional<MergeSide> settled;
};

// One cell or the name that both sides changed their own way.
struct MergeConflict
{
    // The cell, or -1 for the name.
    qint16 cell = -1;
    QList<FieldConflict> fields;

    bool isSettled() const;
};

struct MergedMap
{
    QByteArray content;
    QList<MergeConflict> conflicts;
    // Whether the map reader reads content back as exactly the merged name
    // and cells; never for content longer than LargestMapFile.
    bool readsBack = false;
    // The takes that name no conflict, or take a base the sides do not have.
    QList<MergeTake> unmatched;

    // The conflicts that no choice settled.
    qsizetype unsettled() const;
};

// base is null when the sides have no common version (a map added on both):
// then a field is taken where both sides agree, and conflicts otherwise.
MergedMap MergeMaps(const RawMap *base, const RawMap &ours, const RawMap &theirs, const MergeChoices &choices);

// The conflict as one line: "cell 40 (column 4, row 2, line 42): tile: base
// grass, ours sand, theirs water; layer: ..." or "the name (line 1): ...".
QString ConflictWords(const MergeConflict &conflict);
