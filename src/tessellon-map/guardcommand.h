#pragma once

#include "command.h"

#include <QString>

// tessellon-map guard HOOK, run by the hooks that git-setup installs:
// refuses a commit that would take a map whose merge conflicts are
// unsettled (mapversions/mergeguard.h), naming the map, its conflicting
// cells and the ways to settle it. It reads the index being committed
// through git. prepare-commit-msg checks during a rebase alone, where git
// rebase --continue commits without pre-commit. Returns 1 to refuse, 0 to
// let the commit go on.
int GuardCommand(const QString &hook);

extern const Command GuardEntry;
