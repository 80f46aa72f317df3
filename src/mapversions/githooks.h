#pragma once

#include "gitsetup.h"

#include <QString>
#include <QStringList>

// The hooks that run tessellon-map guard, so that a map whose merge
// conflicts are unsettled is not committed unknowingly. In git 2.39:
// git commit, merge --continue and cherry-pick --continue run pre-commit
// (commit --no-verify skips it); rebase --continue commits with --no-verify
// but runs prepare-commit-msg, which the guard checks during a rebase alone;
// git am --continue and rebase --apply run pre-applypatch.
extern const QStringList GuardedHooks;

// Writes each hook into the repository's hooks folder as a small script
// that runs tool, or takes out the scripts it wrote with remove. A hook the
// user has (a file of that name, or any hook with core.hooksPath set) is
// never replaced: the one line to add to it is told instead, or with remove
// the line to take out. Adds what it did to report; false when a hook
// cannot be written.
bool SetUpHooks(const QString &tool, bool remove, GitSetupReport &report);
