#pragma once

#include "command.h"

#include "mapversions/mapmerge.h"

#include <QStringList>

// tessellon-map resolve PATH... [--take ...]: settles unmerged maps in
// place from git's index stages, without git show :N: by hand. Each map is
// merged again from its stages and its conflicts settled by choices
// (takeoption.h); a map with nothing left unsettled is written into the
// work tree, its merge record cleared and staged with git add, as git
// mergetool stages a map its tool settled; one with conflicts left is
// written with ours for them, recorded so, and stays unmerged. Without
// choices, a map with conflicts is left as it is (it may hold what the user
// settled by hand) and they are listed. Returns 0 when every map is settled
// and staged, 1 when conflicts are left, 2 when a path is not an unmerged
// map or a map cannot be read or written.
int ResolveCommand(const QStringList &paths, const MergeChoices &choices);

extern const Command ResolveEntry;
