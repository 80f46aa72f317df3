#include "mergecommand.h"

#include "cellnames.h"
#include "changepicture.h"
#include "complain.h"
#include "output.h"
#include "toolline.h"

#include "map/mapread.h"
#include "map/mapsize.h"

#include <csignal>
#include <optional>

namespace {

constexpr int Conflict = 1;

// The three maps of a merge; base is absent when the sides have none in
// common.
struct MergeInputs
{
    std::optional<RawMap> base;
    RawMap ours;
    RawMap theirs;
};

// Reads fileName into raw; returns why it is no map, or nothing.
QString readInput(const QString &fileName, RawMap &raw, bool mayBeNone, bool &none)
{
    QByteArray content;
    MapResult read = ReadBoundedFile(fileName, content);
    none = read.ok() && mayBeNone && IsNoMap(fileName, content);
    if (read.ok() && !none)
        read = RawMapFromBytes(content, raw);
    read.file = fileName;
    return read.ok() ? QString() : ToolLine(read);
}

// Reads the three files; each that is no map adds its line to errors.
MergeInputs readInputs(const QString &base, const QString &ours, const QString &theirs, QStringList &errors)
{
    MergeInputs inputs;
    bool none = false;
    RawMap baseMap;
    if (const QString error = readInput(base, baseMap, true, none); !error.isEmpty())
        errors.append(error);
    if (!none)
        inputs.base = std::move(baseMap);
    for (const auto &[fileName, raw] : {std::pair{ours, &inputs.ours}, std::pair{theirs, &inputs.theirs}})
        if (const QString error = readInput(fileName, *raw, false, none); !error.isEmpty())
            errors.append(error);
    return inputs;
}

// Why the merged map must not be written: too large, or not read back by
// the tool's own reader as exactly itself.
QString unfitResult(const MergedMap &merged)
{
    if (merged.content.size() > LargestMapFile)
        return QStringLiteral("the merged map would be longer than %1 MiB, far more than a map holds.")
            .arg(LargestMapFile / (1024 * 1024));
    if (!merged.readsBack)
        return QStringLiteral("the merged map does not read back as itself.");
    return {};
}

// One line per conflict, "PATH:LINE: conflict in cell ...".
void listConflicts(const QString &path, const QList<MergeConflict> &conflicts)
{
    for (const MergeConflict &conflict : conflicts)
        Complain(QStringLiteral("%1:%2: conflict in %3")
                     .arg(path)
                     .arg(conflict.cell < 0 ? 1 : CellLine(conflict.cell))
                     .arg(ConflictWords(conflict)));
}


QString conflictCount(qsizetype count)
{
    return count == 1 ? QStringLiteral("1 conflict") : QStringLiteral("%1 conflicts").arg(count);
}

// Base, ours, theirs and the result side by side, the conflicting cells outlined.
QString savePicture(const QString &picture, const MergeInputs &inputs, const MergedMap &merged)
{
    QList<qint16> cells;
    for (const MergeConflict &conflict : merged.conflicts)
        if (conflict.cell >= 0)
            cells.append(conflict.cell);
    const QString legend = merged.conflicts.isEmpty() ? QStringLiteral("no conflicts")
                                                      : conflictCount(merged.conflicts.size());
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
    QStringList errors;
    const MergeInputs inputs = readInputs(base, ours, theirs, errors);
    for (const QString &error : errors)
        Complain(error);
    if (!errors.isEmpty()) {
        Complain(QStringLiteral("%1: not merged; %2 is left as it was.").arg(path, output));
        return std::nullopt;
    }
    MergedMap merged = MergeMaps(inputs.base ? &*inputs.base : nullptr, inputs.ours, inputs.theirs, take);
    QString error = unfitResult(merged);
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
                 .arg(name, conflictCount(merged->conflicts.size())));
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
                     .arg(output, conflictCount(merged->conflicts.size()),
                          *take == MergeSide::Ours ? QStringLiteral("ours") : QStringLiteral("theirs")));
        return 0;
    }
    Complain(QStringLiteral("%1: %2; the file keeps ours for them.").arg(output, conflictCount(merged->conflicts.size())));
    return Conflict;
}
