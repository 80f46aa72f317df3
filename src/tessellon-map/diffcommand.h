#pragma once

#include "command.h"

#include "mapversions/filediff.h"

#include <QString>

// tessellon-map diff OLD NEW: what changed from one map to the other, by
// cell and field. Returns as diff(1) does: 0 the same, 1 different, 2 when a
// map cannot be read (its "FILE:LINE: reason" on standard error). /dev/null
// on either side stands for a map that does not exist. A side may be a pipe,
// or standard input ("-"), read within the map's bound as a file is.

// picture, when not empty, names the PNG file (or "-") that gets both maps
// side by side with the changed cells outlined, numbered and marked, and
// their changes in words below, drawn by pictures; on standard output it
// replaces the words. label, when not empty, names both maps instead of
// their files (git difftool's are temporary): each line of words begins
// with "LABEL: ".
int DiffCommand(const QString &before, const QString &after, DiffFormat format, const QString &picture,
                const Pictures *pictures, const QString &label = {});

extern const Command DiffEntry;
