#pragma once

#include "mapmerge.h"
#include "rawmap.h"

#include "map/mapresult.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The merge of three map files, as git's merge driver and the merge command
// run it, as data: the maps read, the result judged, the conflicts in
// words. The tool prints them and writes the result.

struct MergeInputs
{
    // Absent when the sides have no version in common (/dev/null or an
    // empty file).
    std::optional<RawMap> base;
    RawMap ours;
    RawMap theirs;
};

// Why one of the three files is no map: its side, "base", "ours" or
// "theirs", so that git's temporary names need not be shown, and the read.
struct MergeInputFailure
{
    const char *side;
    MapResult read;
};

// Reads the three files into inputs; returns why each one that is no map
// is not, in the order base, ours, theirs.
QList<MergeInputFailure> ReadMergeInputs(const QString &base, const QString &ours, const QString &theirs,
                                         MergeInputs &inputs);

// The three maps merged, the conflicts settled by choices.
MergedMap MergeInputMaps(const MergeInputs &inputs, const MergeChoices &choices);

// Why the merged map must not be written: too large, or not read back by
// the map reader as exactly itself. Empty when it may.
QString UnfitMergeResult(const MergedMap &merged);

// One line per conflict, "PATH:LINE: conflict in cell ...".
QStringList ConflictLines(const QString &path, const QList<MergeConflict> &conflicts);

// "1 conflict", "2 conflicts".
QString ConflictCount(qsizetype count);
