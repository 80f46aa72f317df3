/*
 * Gathers the index entries of unmerged paths into one item per path, fetches all their blobs in
 * one call, and parses each stage as a map. The blobs come back as one flat list, which is dealt
 * out again by walking the paths in the order in which their ids were collected.
 */
#include "unmergedmaps.h"

namespace {

const char *const Sides[] = {"base", "ours", "theirs"};

// The stages' blob ids of each unmerged path, in the index's order.
struct Stages
{
    QString path;
    QByteArray ids[3];
};

QList<Stages> unmergedStages(const QStringList &pathspecs)
{
    QList<Stages> paths;
    for (const IndexEntry &entry : ListIndex(QStringList{QStringLiteral("-u"), QStringLiteral("--")} + pathspecs)) {
        if (pathspecs.isEmpty() && !entry.path.endsWith(QStringLiteral(".cms"), Qt::CaseInsensitive))
            continue;
        // The entries of one path follow each other, so comparing with the last path is enough to
        // group them.
        if (paths.isEmpty() || paths.last().path != entry.path)
            paths.append({entry.path, {}});
        if (entry.stage >= 1 && entry.stage <= 3)
            paths.last().ids[entry.stage - 1] = entry.id;
    }
    return paths;
}

// One stage into side, or the reason it is no map into map's failures.
void readStage(UnmergedMap &map, int stage, const std::optional<QByteArray> &content, std::optional<RawMap> &side)
{
    MapResult read;
    if (!content) {
        read = MapFailed(MapFailure::Unreadable, {}, 0);
        read.fileReason = QStringLiteral("this side deleted the map");
    } else {
        side.emplace();
        read = RawMapFromBytes(*content, *side);
    }
    if (!read.ok()) {
        read.file = map.path;
        map.failures.append({Sides[stage], read});
    }
}

} // namespace

QList<UnmergedMap> ReadUnmergedMaps(const QStringList &pathspecs)
{
    const QList<Stages> paths = unmergedStages(pathspecs);
    QList<QByteArray> ids;
    for (const Stages &path : paths)
        for (const QByteArray &id : path.ids)
            if (!id.isEmpty())
                ids.append(id);
    const QList<std::optional<QByteArray>> contents = ReadGitObjects(ids);
    QList<UnmergedMap> maps;
    // next counts only the ids that were asked for. A map added on both sides has no base and
    // takes two contents, not three, so both loops must skip the same empty ids.
    qsizetype next = 0;
    for (const Stages &path : paths) {
        UnmergedMap map{path.path, {}, {}};
        std::optional<RawMap> ours, theirs;
        // A base that is missing is a map added on both sides.
        if (!path.ids[0].isEmpty())
            readStage(map, 0, contents.value(next++), map.inputs.base);
        // A missing stage takes nothing from contents: the conditional leaves next alone, and
        // readStage reports the deletion.
        readStage(map, 1, path.ids[1].isEmpty() ? std::nullopt : contents.value(next++), ours);
        readStage(map, 2, path.ids[2].isEmpty() ? std::nullopt : contents.value(next++), theirs);
        if (map.failures.isEmpty()) {
            // With no failures both sides were read, so both optionals hold a map. Otherwise the
            // inputs keep ours and theirs as they were made.
            map.inputs.ours = std::move(*ours);
            map.inputs.theirs = std::move(*theirs);
        }
        maps.append(std::move(map));
    }
    return maps;
}
