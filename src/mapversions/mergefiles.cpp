/*
 * Takes a three-way merge from file names to a judged result and its conflict lines.
 * ReadMergeInputs fills the inputs that MergeInputMaps merges, and UnfitMergeResult is to be asked
 * before the merged content is written.
 */
#include "mergefiles.h"

#include "cellnames.h"

#include "map/mapsize.h"

#include <tuple>

QList<MergeInputFailure> ReadMergeInputs(const QString &base, const QString &ours, const QString &theirs,
                                         MergeInputs &inputs)
{
    QList<MergeInputFailure> failures;
    // Only the base is read with true: it may stay absent without a failure, and MergeInputMaps
    // then passes null.
    if (const MapResult read = ReadSide(base, FileKinds::Plain, true, inputs.base); !read.ok())
        failures.append({"base", read});
    for (const auto &[side, fileName, raw] :
         {std::tuple{"ours", ours, &inputs.ours}, std::tuple{"theirs", theirs, &inputs.theirs}}) {
        std::optional<RawMap> read;
        if (const MapResult result = ReadSide(fileName, FileKinds::Plain, false, read); !result.ok())
            failures.append({side, result});
        *raw = std::move(*read);
    }
    return failures;
}

MergedMap MergeInputMaps(const MergeInputs &inputs, const MergeChoices &choices)
{
    return MergeMaps(inputs.base ? &*inputs.base : nullptr, inputs.ours, inputs.theirs, choices);
}

QString UnfitMergeResult(const MergedMap &merged)
{
    // Tested before readsBack, which MergeMaps leaves false for content this long, so that the
    // size is the reason given.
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
