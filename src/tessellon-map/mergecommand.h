#pragma once

#include "command.h"

#include "mapversions/mapmerge.h"

#include <QString>

// The three-way merge of maps as git's merge driver and as a command.
// Conflicts are listed on standard error, one line per cell with the
// base's, ours and theirs values; the result keeps ours for them.

// tessellon-map merge-driver BASE OURS THEIRS [MARKER-SIZE [PATH]], as git
// runs it (%O %A %B %L %P): the result goes over OURS. Returns 0 when clean
// and 1 for a conflict or trouble (an input that is no map, a result too
// large or not written: OURS is then left as it was). path names the map in
// the messages; OURS when empty.
int MergeDriverCommand(const QString &base, const QString &ours, const QString &theirs, const QString &path);

// tessellon-map merge BASE OURS THEIRS -o OUT: the result goes to OUT even
// with conflicts. choices settle conflicts (--take, takeoption.h). picture,
// when not empty, gets base, ours, theirs and the result side by side, drawn
// by pictures. When OUT is a map that the merge driver left with conflicts,
// its merge record follows what the choices settled (mergerecord.h).
// Returns 0 when clean or settled, 1 for conflicts left, 2 for trouble.
int MergeCommand(const QString &base, const QString &ours, const QString &theirs, const QString &output,
                 const MergeChoices &choices, const QString &picture, const Pictures *pictures);

extern const Command MergeDriverEntry;
extern const Command MergeEntry;
