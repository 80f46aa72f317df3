#pragma once

#include "mapmerge.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What the merge driver leaves in the repository's git directory for each
// map it left with conflicts. The bytes it writes equal a merge that settles
// every conflict with ours, so the file alone cannot tell an unsettled map
// from a settled one: the record does. The merge window, resolve and merge
// --take clear it when they settle the map; a commit or an abort makes it
// stale (mergeguard.h).

struct MergeRecord
{
    // The map's path from the top of the work tree, as git names it (%P).
    QString path;
    // The commit HEAD named when the driver ran; empty before the first.
    QByteArray head;
    // The SHA-256 of the bytes written, in lower-case hex.
    QByteArray sha256;
    // One line per conflict, "PATH:LINE: conflict in ...", so that the
    // conflicts are still named once git add has taken the index stages away.
    QStringList conflicts;
};

// The SHA-256 of a map's bytes as a record keeps it.
QByteArray MapFingerprint(const QByteArray &content);

// Keeps record under gitDir, in place of any earlier record of its path.
// Returns why it could not, or nothing.
QString WriteMergeRecord(const QString &gitDir, const MergeRecord &record);

// The record of path, if one stands.
std::optional<MergeRecord> ReadMergeRecord(const QString &gitDir, const QString &path);

// Every record under gitDir, in the order of their paths.
QList<MergeRecord> ReadMergeRecords(const QString &gitDir);

// Takes out the record of path, if there is one.
void ClearMergeRecord(const QString &gitDir, const QString &path);

// After merged was written over the map at path: takes out its record when
// no conflict is left unsettled; else, when a record stands, records the
// bytes written and the conflicts left, so that a commit still refuses the
// map while they are.
void SettleMergeRecord(const QString &gitDir, const QString &path, const MergedMap &merged);

// The same for the map at fileName, a path as a command was given it, in
// the repository around it; nothing outside one.
void SettleMergeRecordOf(const QString &fileName, const MergedMap &merged);

// Takes out the record of the map at fileName, a path as the merge window
// or a command was given it, in the repository around it; nothing outside
// one. git mergetool runs its tool at the top of the work tree with MERGED
// a path from there.
void ClearMergeRecordOf(const QString &fileName);
