#pragma once

#include <QString>

// What ours and theirs stand for in the operation that left the conflict,
// as the git directory of the working folder tells: the window's captions.
// During a merge ours is the current branch and theirs the one merged in;
// during a cherry-pick theirs is the picked commit; during a rebase git
// swaps them: ours is the upstream and theirs the user's own commit being
// replayed. Elsewhere (a stash being popped, no repository) they are plain
// ours and theirs.
struct SideNames
{
    QString ours = QStringLiteral("Ours");
    QString theirs = QStringLiteral("Theirs");
    // A sentence on the sides during a rebase, else empty.
    QString note;
};

SideNames FindSideNames();
