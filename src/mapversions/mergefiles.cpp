#include "mergefiles.h"

#include "cellnames.h"

#include "map/mapsize.h"

namespace {

// Reads fileName into raw; returns how it went. none tells whether it
// stands for no map, which only a side that mayBeNone may.
MapResult readInput(const QString &fileName, RawMap &raw, bool mayBeNone, bool &none)
{
    QByteArray content;
    MapResult read = ReadBoundedFile(fileName, content);
    none = read.ok() && mayBeNone && IsNoMap(fileName, content);
    if (read.ok() && !none)
        read = RawMapFromBytes(content, raw);
    read.file = fileName;
    return read;
}

} // namespace

QList<MapResult> ReadMergeInputs(const QString &base, const QString &ours, const QString &theirs,
                                 MergeInputs &inputs)
{
    QList<MapResult> failures;
    bool none = false;
    RawMap baseMap;
    if (const MapResult read = readInput(base, baseMap, true, none); !read.ok())
        failures.append(read);
    if (!none)
        inputs.base = std::move(baseMap);
    for (const auto &[fileName, raw] : {std::pair{ours, &inputs.ours}, std::pair{theirs, &inputs.theirs}})
        if (const MapResult read = readInput(fileName, *raw, false, none); !read.ok())
            failures.append(read);
    return failures;
}

QString UnfitMergeResult(const MergedMap &merged)
{
    if (merged.content.size() > LargestMapFile)
        return QStringLiteral("the merged map would be longer than %1 MiB, far more than a map holds.")
            .arg(LargestMapFile / (1024 * 1024));
    if (!merged.readsBack)
        return QStringLiteral("the merged map does not read back as itself.");
    return {};
}

QStringList ConflictLines(const QString &path, const QList<MergeConflict> &conflicts)
{
    QStringList lines;
    for (const MergeConflict &conflict : conflicts)
        lines.append(QStringLiteral("%1:%2: conflict in %3")
                         .arg(path)
                         .arg(conflict.cell < 0 ? 1 : CellLine(conflict.cell))
                         .arg(ConflictWords(conflict)));
    return lines;
}

QString ConflictCount(qsizetype count)
{
    return count == 1 ? QStringLiteral("1 conflict") : QStringLiteral("%1 conflicts").arg(count);
}
