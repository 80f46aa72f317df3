#pragma once

#include "gitrun.h"
#include "mergerecord.h"

#include <QByteArray>
#include <QList>

// Whether a map that the merge driver left with conflicts is still
// unsettled. Its record (mergerecord.h) stands while HEAD is the commit it
// was made at and the index still holds the path in conflict: unmerged, or
// resolved by git add, after which git keeps the stages as resolve-undo
// until a checkout, a reset or an abort. A commit moves HEAD and an abort
// takes the resolve-undo away: the record is stale then, and is removed.
// A standing record's map is unsettled while its bytes are what the driver
// wrote; any change to them settles it.

struct StandingRecord
{
    MergeRecord record;
    // The blob that git add staged for the path; empty while it is unmerged.
    QByteArray staged;
};

// The records that stand for the index that git reads, a hook's
// GIT_INDEX_FILE included; removes the stale ones.
QList<StandingRecord> StandingMergeRecords(const GitPlace &place);

// The records whose staged bytes are what the driver wrote: the maps that a
// commit of the index would take unsettled.
QList<MergeRecord> UnsettledStagedMaps(const QList<StandingRecord> &standing);
