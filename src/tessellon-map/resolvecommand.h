#pragma once

#include "command.h"

#include "mapversions/mapmerge.h"

#include <QStringList>

#include <optional>

// tessellon-map resolve PATH... [--take ...]: settles unmerged maps in
// place from git's index stages, without git show :N: by hand. Each map is
// merged again from its stages and, with take, its conflicts settled; a map
// with nothing left unsettled is written into the work tree, its merge
// record cleared and staged with git add, as git mergetool stages a map its
// tool settled. Without take, a map with conflicts is left as it is and
// they are listed. Returns 0 when every map is settled and staged, 1 when
// conflicts are left, 2 when a path is not an unmerged map or a map cannot
// be read or written.
int ResolveCommand(const QStringList &paths, std::optional<MergeSide> take);

extern const Command ResolveEntry;
