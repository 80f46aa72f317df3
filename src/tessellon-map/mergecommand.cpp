#include "mergecommand.h"

#include "changepicture.h"
#include "complain.h"
#include "output.h"
#include "toolline.h"

#include "mapversions/mergefiles.h"

#include "map/mapfile.h"

#include <csignal>
#include <optional>

namespace {

constexpr int Conflict = 1;

// One line on standard error per conflict.
void listConflicts(const QString &path, const QList<MergeConflict> &conflicts)
{
    for (const QString &line : ConflictLines(path, conflicts))
        Complain(line);
}

// Base, ours, theirs and the result side by side, the conflicting cells outlined.
QString savePicture(const QString &picture, const MergeInputs &inputs, const MergedMap &merged)
{
    QList<qint16> cells;
    for (const MergeConflict &conflict : merged.conflicts)
        if (conflict.cell >= 0)
            cells.append(conflict.cell);
    const QString legend = merged.conflicts.isEmpty() ? QStringLiteral("no conflicts")
                                                      : ConflictCount(merged.conflicts.size());
    const std::optional<TileMap> base = inputs.base ? std::optional(inputs.base->map()) : std::nullopt;
    const TileMap ours = inputs.ours.map(), theirs = inputs.theirs.map();
    // The result reads back, as checked before it was written.
    TileMap result;
    ReadMapBytes(merged.content, result);
    return Deliver(picture, PngBytes(ChangePicture({{QStringLiteral("base"), base ? &*base : nullptr},
                                                    {QStringLiteral("ours"), &ours},
                                                    {QStringLiteral("theirs"), &theirs},
                                                    {QStringLiteral("merged"), &result}},
                                                   cells, legend)));
}

// Merges into output, and draws the picture when one is asked for; returns
// the merged map, or nothing after telling why (nothing is written then).
std::optional<MergedMap> merge(const QString &base, const QString &ours, const QString &theirs, const QString &output,
                               MergeSide take, const QString &path, const QString &picture = {})
{
    MergeInputs inputs;
    const QList<MapResult> failures = ReadMergeInputs(base, ours, theirs, inputs);
    for (const MapResult &failure : failures)
        Complain(ToolLine(failure));
    if (!failures.isEmpty()) {
        Complain(QStringLiteral("%1: not merged; %2 is left as it was.").arg(path, output));
        return std::nullopt;
    }
    MergedMap merged = MergeMaps(inputs.base ? &*inputs.base : nullptr, inputs.ours, inputs.theirs, take);
    QString error = UnfitMergeResult(merged);
    if (!error.isEmpty())
        error = path + QStringLiteral(": ") + error;
    else
        error = Deliver(output, merged.content);
    if (error.isEmpty() && !picture.isEmpty())
        error = savePicture(picture, inputs, merged);
    if (!error.isEmpty()) {
        Complain(error);
        Complain(QStringLiteral("%1: not merged; %2 is left as it was.").arg(path, output));
        return std::nullopt;
    }
    return merged;
}

} // namespace

int MergeDriverCommand(const QString &base, const QString &ours, const QString &theirs, const QString &path)
{
    // git may close its end of standard error; the status must still reach it.
    std::signal(SIGPIPE, SIG_IGN);
    const QString name = path.isEmpty() ? ours : path;
    const std::optional<MergedMap> merged = merge(base, ours, theirs, ours, MergeSide::Ours, name);
    if (!merged)
        return Conflict;
    if (merged->conflicts.isEmpty())
        return 0;
    listConflicts(name, merged->conflicts);
    Complain(QStringLiteral("%1: %2 left unmerged; the file keeps ours for them and opens as a map. "
                            "tessellon-map merge --take ours|theirs settles them one way.")
                 .arg(name, ConflictCount(merged->conflicts.size())));
    return Conflict;
}

int MergeCommand(const QString &base, const QString &ours, const QString &theirs, const QString &output,
                 std::optional<MergeSide> take, const QString &picture)
{
    const std::optional<MergedMap> merged =
        merge(base, ours, theirs, output, take.value_or(MergeSide::Ours), output, picture);
    if (!merged)
        return 2;
    if (merged->conflicts.isEmpty())
        return 0;
    listConflicts(output, merged->conflicts);
    if (take) {
        Complain(QStringLiteral("%1: %2 settled with %3.")
                     .arg(output, ConflictCount(merged->conflicts.size()),
                          *take == MergeSide::Ours ? QStringLiteral("ours") : QStringLiteral("theirs")));
        return 0;
    }
    Complain(QStringLiteral("%1: %2; the file keeps ours for them.").arg(output, ConflictCount(merged->conflicts.size())));
    return Conflict;
}
