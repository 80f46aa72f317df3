#include "mergeguard.h"

#include <QHash>
#include <QSet>

QList<StandingRecord> StandingMergeRecords(const GitPlace &place)
{
    const QList<MergeRecord> records = ReadMergeRecords(place.gitDir);
    if (records.isEmpty())
        return {};
    // With -s and --resolve-undo, the staged entry and the stages kept
    // (unmerged, or as resolve-undo) alike. The whole index: git matches a
    // pathspec per record against every entry, which takes longer.
    QHash<QString, QByteArray> staged;
    QSet<QString> inConflict;
    for (const IndexEntry &entry : ListIndex({QStringLiteral("-s"), QStringLiteral("--resolve-undo")})) {
        if (entry.stage == 0)
            staged.insert(entry.path, entry.id);
        else
            inConflict.insert(entry.path);
    }
    QList<StandingRecord> standing;
    for (const MergeRecord &record : records) {
        if (record.head == place.head && inConflict.contains(record.path))
            standing.append({record, staged.value(record.path)});
        else
            ClearMergeRecord(place.gitDir, record.path);
    }
    return standing;
}

QList<MergeRecord> UnsettledStagedMaps(const QList<StandingRecord> &standing)
{
    QList<QByteArray> ids;
    QList<const MergeRecord *> staged;
    for (const StandingRecord &entry : standing)
        if (!entry.staged.isEmpty()) {
            ids.append(entry.staged);
            staged.append(&entry.record);
        }
    const QList<std::optional<QByteArray>> contents = ReadGitObjects(ids);
    QList<MergeRecord> unsettled;
    for (qsizetype i = 0; i < staged.size(); ++i)
        if (contents[i] && MapFingerprint(*contents[i]) == staged[i]->sha256)
            unsettled.append(*staged[i]);
    return unsettled;
}
