#pragma once

#include "gitrun.h"
#include "mergefiles.h"

#include <QList>
#include <QString>
#include <QStringList>

// The maps that git's index holds unmerged, as the conflicts and resolve
// commands read them: their stages (1 base, 2 ours, 3 theirs) listed by one
// git ls-files -u and read by one git cat-file --batch, however many maps
// there are. Works in whatever left them unmerged: a merge, a rebase, a
// cherry-pick, a stash pop.

struct UnmergedMap
{
    // From the top of the work tree.
    QString path;
    MergeInputs inputs;
    // A stage that is no map, or that is missing (the side deleted the map),
    // named by its side.
    QList<MergeInputFailure> failures;
};

// The unmerged maps that pathspecs match, or every unmerged .cms file when
// there are none, in the index's order.
QList<UnmergedMap> ReadUnmergedMaps(const QStringList &pathspecs);
