#include "resolvecommand.h"

#include "complain.h"
#include "toolline.h"

#include "map/wholefile.h"
#include "mapversions/mergerecord.h"
#include "mapversions/unmergedmaps.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

constexpr int Conflict = 1;
constexpr int Trouble = 2;

const char *sideName(MergeSide side)
{
    return side == MergeSide::Ours ? "ours" : "theirs";
}

// Settles one map; returns its status.
int resolve(const UnmergedMap &map, const GitPlace &place, std::optional<MergeSide> take)
{
    for (MergeInputFailure failure : map.failures) {
        failure.read.file = QStringLiteral("%1 (%2)").arg(map.path, QLatin1String(failure.side));
        Complain(ToolLine(failure.read));
    }
    if (!map.failures.isEmpty()) {
        Complain(QStringLiteral("%1: not resolved; the file is left as it was.").arg(map.path));
        return Trouble;
    }
    const MergedMap merged = MergeMaps(map.inputs.base ? &*map.inputs.base : nullptr, map.inputs.ours,
                                       map.inputs.theirs, take.value_or(MergeSide::Ours));
    for (const QString &line : ConflictLines(map.path, merged.conflicts))
        Complain(line);
    if (!merged.conflicts.isEmpty() && !take) {
        Complain(QStringLiteral("%1: %2 left; the file is left as it was. --take settles them.")
                     .arg(map.path, ConflictCount(merged.conflicts.size())));
        return Conflict;
    }
    QString error = UnfitMergeResult(merged);
    if (error.isEmpty())
        error = SaveWhole(QDir(place.top).filePath(map.path), merged.content);
    if (!error.isEmpty()) {
        Complain(QStringLiteral("%1: not resolved: %2").arg(map.path, error));
        return Trouble;
    }
    ClearMergeRecord(place.gitDir, map.path);
    const GitRun add = RunGit({QStringLiteral("add"), QStringLiteral("--"), TopPathspec(map.path)});
    if (add.status != 0) {
        Complain(QStringLiteral("%1: settled, but git add fails: %2").arg(map.path, add.err));
        return Trouble;
    }
    Complain(merged.conflicts.isEmpty()
                 ? QStringLiteral("%1: merged cleanly and staged.").arg(map.path)
                 : QStringLiteral("%1: %2 settled with %3, and staged.")
                       .arg(map.path, ConflictCount(merged.conflicts.size()), QLatin1String(sideName(*take))));
    return 0;
}

} // namespace

int ResolveCommand(const QStringList &paths, std::optional<MergeSide> take)
{
    const std::optional<GitPlace> place = FindGitPlace();
    if (!place) {
        Complain(QStringLiteral("tessellon-map resolve: run it in a git work tree."));
        return Trouble;
    }
    const QList<UnmergedMap> maps = ReadUnmergedMaps(paths);
    int status = 0;
    for (const QString &path : paths) {
        const QString fromTop = QDir(place->top).relativeFilePath(QFileInfo(path).absoluteFilePath());
        if (std::none_of(maps.begin(), maps.end(), [&](const UnmergedMap &map) { return map.path == fromTop; })) {
            Complain(QStringLiteral("%1: not an unmerged map of git's index; git checkout -m -- %1 puts back the "
                                    "conflict of a map staged by git add.")
                         .arg(path));
            status = Trouble;
        }
    }
    for (const UnmergedMap &map : maps)
        status = std::max(status, resolve(map, *place, take));
    return status;
}

const Command ResolveEntry{
    "resolve",
    "  resolve PATH... [--take ours|theirs]\n"
    "                                     settles unmerged maps in place from git's index, and stages them\n",
    [](QCommandLineParser &parser) {
        parser.setApplicationDescription(QStringLiteral(
            "Merges each unmerged map named again from its three versions in git's index, as the merge driver\n"
            "does, and with --take settles its conflicts with one side. A map with nothing left unsettled is\n"
            "written into the work tree and staged with git add, as git mergetool does; without --take, a map\n"
            "with conflicts is left as it is and they are listed. Exit status 0 when every map is settled and\n"
            "staged, 1 when conflicts are left, 2 when a path is not an unmerged map or cannot be written."));
        parser.addOption(TakeOption());
        parser.addPositionalArgument(QStringLiteral("resolve"), QStringLiteral("PATH...: the unmerged maps."),
                                     QStringLiteral("resolve PATH..."));
    },
    nullptr,
    [](const QCommandLineParser &parser, const Pictures *) {
        if (parser.positionalArguments().isEmpty())
            return WrongUsage(QStringLiteral("resolve takes one or more unmerged maps."));
        std::optional<MergeSide> take;
        if (const QString wrong = ParseTake(parser, take); !wrong.isEmpty())
            return WrongUsage(wrong);
        return ResolveCommand(parser.positionalArguments(), take);
    },
};
