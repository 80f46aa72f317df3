/*
 * Settles maps that git holds as unmerged. ResolveCommand finds the work tree, reads the unmerged
 * maps for the given paths, complains about paths that match none of them, and passes each map to
 * resolve. That function merges the map's inputs with the user's choices, writes the result,
 * updates the merge record and stages the file, stopping at the first step that cannot go on. The
 * worst status of any path or map becomes the exit status.
 */
#include "resolvecommand.h"

#include "complain.h"
#include "takeoption.h"
#include "toolline.h"

#include "map/wholefile.h"
#include "mapversions/mergerecord.h"
#include "mapversions/unmergedmaps.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

// The order of the two values matters: ResolveCommand keeps the larger status with std::max, so
// Trouble must stay above Conflict.
constexpr int Conflict = 1;
constexpr int Trouble = 2;

// Settles one map; returns its status.
int resolve(const UnmergedMap &map, const GitPlace &place, const MergeChoices &choices)
{
    for (const MergeInputFailure &failure : map.failures)
        Complain(SideFailureLine(failure, map.path));
    if (!map.failures.isEmpty()) {
        Complain(QStringLiteral("%1: not resolved; the file is left as it was.").arg(map.path));
        return Trouble;
    }
    const MergedMap merged = MergeInputMaps(map.inputs, choices);
    for (const QString &line : ConflictLines(map.path, merged.conflicts))
        Complain(line);
    if (!merged.conflicts.isEmpty())
        TellChoices(map.path, merged, choices);
    // Without choices the file may hold what the user settled by hand.
    if (!merged.conflicts.isEmpty() && !ChoosesAny(choices))
        return Conflict;
    // The merged content is checked before SaveWhole, so a result that is unfit leaves the work
    // tree file as it was.
    QString error = UnfitMergeResult(merged);
    if (error.isEmpty())
        error = SaveWhole(QDir(place.top).filePath(map.path), merged.content);
    if (!error.isEmpty()) {
        // Both texts go into one arg call, which fills the places in a single pass; a "%2" inside
        // the path is then not taken for a place.
        Complain(QStringLiteral("%1: not resolved: %2").arg(map.path, error));
        return Trouble;
    }
    // The record follows the save, so it is not touched when the file could not be written.
    SettleMergeRecord(place.gitDir, map.path, merged);
    // With conflicts left, the function must return before git add, which would replace the
    // unmerged stages in the index and mark the path as resolved.
    if (merged.unsettled() > 0)
        return Conflict;
    const GitRun add = RunGit({QStringLiteral("add"), QStringLiteral("--"), TopPathspec(map.path)});
    // By now the file is written and its record updated; a failing git add undoes neither, and
    // only the staging is missing.
    if (add.status != 0) {
        Complain(QStringLiteral("%1: settled, but git add fails: %2").arg(map.path, add.err));
        return Trouble;
    }
    Complain(QStringLiteral("%1: staged.").arg(map.path));
    return 0;
}

} // namespace

int ResolveCommand(const QStringList &paths, const MergeChoices &choices)
{
    const std::optional<GitPlace> place = FindGitPlace();
    if (!place) {
        Complain(QStringLiteral("tessellon-map resolve: run it in a git work tree."));
        return Trouble;
    }
    const QList<UnmergedMap> maps = ReadUnmergedMaps(paths);
    int status = 0;
    for (const QString &path : paths) {
        // Map paths count from the top of the work tree, while the user's count from the current
        // folder: with top /w and current folder /w/maps, "a.cms" becomes "maps/a.cms".
        const QString fromTop = QDir(place->top).relativeFilePath(QFileInfo(path).absoluteFilePath());
        if (std::none_of(maps.begin(), maps.end(), [&](const UnmergedMap &map) { return map.path == fromTop; })) {
            Complain(QStringLiteral("%1: not an unmerged map of git's index; git checkout -m -- %1 puts back the "
                                    "conflict of a map staged by git add.")
                         .arg(path));
            // A wrong path raises the status but does not keep the other maps from being settled.
            status = Trouble;
        }
    }
    for (const UnmergedMap &map : maps)
        status = std::max(status, resolve(map, *place, choices));
    return status;
}

const Command ResolveEntry{
    "resolve",
    "  resolve PATH... [--take ours|theirs|CELL[.FIELD]=SIDE]...\n"
    "                                     settles unmerged maps in place from git's index, and stages them\n",
    [](QCommandLineParser &parser) {
        parser.setApplicationDescription(QStringLiteral(
            "Merges each unmerged map named again from its three versions in git's index, as the merge driver\n"
            "does, and settles its conflicts with --take as merge does (ours or theirs for all, CELL=SIDE,\n"
            "CELL.FIELD=SIDE, name=SIDE). A map with nothing left unsettled is written into the work tree and\n"
            "staged with git add, as git mergetool does; one with conflicts left is written with ours for\n"
            "them and stays unmerged; without --take, a map with conflicts is left as it is and they are\n"
            "listed. Exit status 0 when every map is settled and staged, 1 when conflicts are left, 2 when a\n"
            "path is not an unmerged map or cannot be written."));
        parser.addOption(TakeOption());
        parser.addPositionalArgument(QStringLiteral("resolve"), QStringLiteral("PATH...: the unmerged maps."),
                                     QStringLiteral("resolve PATH..."));
    },
    nullptr,
    [](const QCommandLineParser &parser, const Pictures *) {
        if (parser.positionalArguments().isEmpty())
            return WrongUsage(QStringLiteral("resolve takes one or more unmerged maps."));
        MergeChoices choices;
        // The choices are parsed before any map is read, so a mistyped --take changes no file.
        if (const QString wrong = ParseTakes(parser.values(TakeOption()), choices); !wrong.isEmpty())
            return WrongUsage(wrong);
        return ResolveCommand(parser.positionalArguments(), choices);
    },
};
