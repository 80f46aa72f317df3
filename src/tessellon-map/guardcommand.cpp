/*
 * Decides for a git hook whether a commit may go on. GuardCommand finds the repository, leaves out
 * the hook calls that need no check, and narrows the standing merge records to the staged maps
 * that are unsettled. For each of these it prints the conflicts and then the commands that settle
 * them. One such map is enough for status 1, on which git gives up the commit.
 */
#include "guardcommand.h"

#include "complain.h"

#include "mapversions/githooks.h"
#include "mapversions/mergefiles.h"
#include "mapversions/mergeguard.h"

namespace {

// What to run to settle path.
void tellWaysOut(const QString &path)
{
    // The lines below are meant to be pasted into a shell, where a path such as "my map.cms" would
    // otherwise fall apart into two arguments.
    const QString word = ShellWord(path);
    Complain(QStringLiteral("Settle it, git add it and commit again. Once git add has taken the conflict out of git's "
                            "index, git checkout -m -- %1 puts it back (the map is merged again); then one of")
                 .arg(word));
    Complain(QStringLiteral("  git mergetool -t tessellon -- %1    (the merge window, cell by cell)").arg(word));
    Complain(QStringLiteral("  tessellon-map resolve %1 --take ours|theirs|CELL[.FIELD]=ours|theirs|base").arg(word));
    Complain(QStringLiteral("  tessellon-map merge BASE OURS THEIRS -o %1 --take ...    (from files of each side)")
                 .arg(word));
}

} // namespace

int GuardCommand(const QString &hook)
{
    const std::optional<GitPlace> place = FindGitPlace();
    // Without a repository there are no merge records to look up, so the commit is let through
    // rather than refused.
    if (!place)
        return 0;
    // The sequencer commits with --no-verify in a rebase; elsewhere
    // prepare-commit-msg runs after pre-commit, or for commit --no-verify,
    // which must go on.
    if (hook == QLatin1String("prepare-commit-msg") && !Rebasing(place->gitDir))
        return 0;
    const QList<MergeRecord> unsettled = UnsettledStagedMaps(StandingMergeRecords(*place));
    // Goes through all the maps before returning, so that one refused commit names everything that
    // is left to settle.
    for (const MergeRecord &record : unsettled) {
        // Both values go in with one call of arg: with two calls, a "%2" within the path would be
        // replaced by the count.
        Complain(QStringLiteral("tessellon-map: %1 holds %2 of a merge, unsettled; not committed:")
                     .arg(record.path, ConflictCount(record.conflicts.size())));
        for (const QString &line : record.conflicts)
            Complain(line);
        tellWaysOut(record.path);
    }
    return unsettled.isEmpty() ? 0 : 1;
}

const Command GuardEntry{
    "guard",
    "  guard HOOK                         the hooks' check: refuses a map whose merge conflicts are unsettled\n",
    [](QCommandLineParser &parser) {
        parser.setApplicationDescription(QStringLiteral(
            "Run by the git hooks that tessellon-map git-setup installs (pre-commit, prepare-commit-msg,\n"
            "pre-applypatch). Refuses, with status 1, a commit that would take a map the merge driver left\n"
            "with conflicts while it is byte for byte as the driver wrote it, and names the map, its\n"
            "conflicting cells and the ways to settle it. prepare-commit-msg checks during a rebase alone."));
        parser.addPositionalArgument(QStringLiteral("guard"), QStringLiteral("HOOK [ARGUMENTS...]: as the hook runs it."),
                                     QStringLiteral("guard HOOK [ARGUMENTS...]"));
    },
    nullptr,
    [](const QCommandLineParser &parser, const Pictures *) {
        const QStringList arguments = parser.positionalArguments();
        // The test for an empty list must come first, since first() needs an element.
        if (arguments.isEmpty() || !GuardedHooks.contains(arguments.first()))
            return WrongUsage(QStringLiteral("guard takes the name of its hook: %1.")
                                  .arg(GuardedHooks.join(QStringLiteral(", "))));
        // Git gives some hooks arguments of their own, such as the message file for
        // prepare-commit-msg. They are accepted and left unused.
        return GuardCommand(arguments.first());
    },
};
