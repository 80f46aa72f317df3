#include "mergefiles.h"

#include "cellnames.h"

#include "map/mapsize.h"

QList<MapResult> ReadMergeInputs(const QString &base, const QString &ours, const QString &theirs,
                                 MergeInputs &inputs)
{
    QList<MapResult> failures;
    if (const MapResult read = ReadSide(base, FileKinds::Plain, true, inputs.base); !read.ok())
        failures.append(read);
    for (const auto &[fileName, raw] : {std::pair{ours, &inputs.ours}, std::pair{theirs, &inputs.theirs}}) {
        std::optional<RawMap> side;
        if (const MapResult read = ReadSide(fileName, FileKinds::Plain, false, side); !read.ok())
            failures.append(read);
        *raw = std::move(*side);
    }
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
