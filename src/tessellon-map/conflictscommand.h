#pragma once

#include "command.h"

#include <QStringList>

// tessellon-map conflicts [PATH...]: the conflicts of every unmerged map (or
// of the paths named), found by merging its index stages again, one line
// each on standard output with the cell, its column, row and line, the
// base's, ours and theirs values, and what the file in the work tree holds
// for it now; then maps that git add staged as the merge driver left them.
// Returns 1 while any map is unsettled (mapversions/mergeguard.h), 0 when
// none is, 2 outside a work tree.
int ConflictsCommand(const QStringList &paths);

extern const Command ConflictsEntry;
