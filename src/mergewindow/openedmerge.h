#pragma once

#include "mapversions/rawmap.h"

#include "map/mapmodel.h"

#include <QString>
#include <QStringList>

#include <optional>

// The four files git mergetool hands the merge window, read: the three
// versions and the file to settle.

struct MergeFiles
{
    QString base;
    QString ours;
    QString theirs;
    QString merged;
};

struct OpenedMerge
{
    // None for a map added on both sides (an empty or missing base), or a
    // base that is no map.
    std::optional<RawMap> base;
    std::optional<RawMap> ours;
    std::optional<RawMap> theirs;
    // The file to settle as it is now, when it reads as a map.
    std::optional<TileMap> merged;
    // Its bytes as they were read, to tell a change by another program
    // before they are replaced; none when it could not be read.
    std::optional<QByteArray> mergedBytes;
    // Why each version that is no map is not, naming it as base, ours or
    // theirs: "ours (island_LOCAL_7826.cms): The file holds git conflict
    // markers at line 3."
    QStringList unreadable;

    bool canMerge() const { return unreadable.isEmpty(); }
};

OpenedMerge OpenMerge(const MergeFiles &files);

// The bytes of the file to settle as they are now, within the map's bound;
// none when it cannot be read.
std::optional<QByteArray> MergedBytes(const QString &fileName);
