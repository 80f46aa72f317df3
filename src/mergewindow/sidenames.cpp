/*
 * Makes the captions by asking git and by looking for the files an operation keeps in the git
 * directory. A rebase is looked for first, then a cherry-pick, then a merge; if none is found, the
 * default captions stay. The helpers give an empty string on failure, which either leads to a
 * fallback or leaves a gap in the caption.
 */
#include "sidenames.h"

#include "mapversions/gitrun.h"

#include <QDir>
#include <QFile>

namespace {

// git's answer on its first line, or nothing when git fails.
QString git(const QStringList &arguments)
{
    const GitRun run = RunGit(arguments);
    return run.status == 0 ? QString::fromUtf8(run.out).section(u'\n', 0, 0).trimmed() : QString();
}

// A commit as "a1b2c3d “its subject”".
QString commit(const QString &revision)
{
    return git({QStringLiteral("log"), QStringLiteral("-1"), QStringLiteral("--format=%h \u201c%s\u201d"), revision});
}

// A branch's name for revision, or the commit.
QString named(const QString &revision)
{
    // With --no-undefined git fails for a revision it has no name for, instead of printing a
    // placeholder, and the empty answer then leads to the commit.
    const QString name = git({QStringLiteral("name-rev"), QStringLiteral("--name-only"),
                              QStringLiteral("--no-undefined"), revision});
    return name.isEmpty() ? commit(revision) : name;
}

QString currentBranch()
{
    // HEAD is no symbolic ref when it is detached; git then fails and the commit is shown instead
    // of a branch.
    const QString branch = git({QStringLiteral("symbolic-ref"), QStringLiteral("--short"), QStringLiteral("-q"),
                                QStringLiteral("HEAD")});
    return branch.isEmpty() ? commit(QStringLiteral("HEAD")) : branch;
}

// The first line of one of the git directory's files.
QString fileLine(const QDir &gitDir, const QString &name)
{
    QFile file(gitDir.filePath(name));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readLine()).trimmed() : QString();
}

SideNames rebase(const QDir &gitDir)
{
    // Which of the two directories git keeps depends on how it runs the rebase.
    const QString state = gitDir.exists(QStringLiteral("rebase-merge")) ? QStringLiteral("rebase-merge")
                                                                        : QStringLiteral("rebase-apply");
    QString branch = fileLine(gitDir, state + QStringLiteral("/head-name"));
    // The file holds a full ref: refs/heads/main is shown as main.
    branch.remove(QStringLiteral("refs/heads/"));
    SideNames names;
    names.ours = QStringLiteral("Ours: the upstream %1").arg(named(fileLine(gitDir, state + QStringLiteral("/onto"))));
    names.theirs = QStringLiteral("Theirs: your commit %1 of %2").arg(commit(QStringLiteral("REBASE_HEAD")), branch);
    names.note = QStringLiteral("A rebase replays your commits onto the upstream: ours is the upstream, "
                                "theirs is your own commit being replayed.");
    return names;
}

} // namespace

SideNames FindSideNames()
{
    const std::optional<GitPlace> place = FindGitPlace();
    if (!place)
        return {};
    // This comes before the other checks, so that a CHERRY_PICK_HEAD present during a rebase does
    // not turn the captions into those of a cherry-pick.
    if (Rebasing(place->gitDir))
        return rebase(QDir(place->gitDir));
    const QDir gitDir(place->gitDir);
    SideNames names;
    if (gitDir.exists(QStringLiteral("CHERRY_PICK_HEAD"))) {
        names.ours = QStringLiteral("Ours: %1").arg(currentBranch());
        names.theirs = QStringLiteral("Theirs: the picked commit %1").arg(commit(QStringLiteral("CHERRY_PICK_HEAD")));
    } else if (gitDir.exists(QStringLiteral("MERGE_HEAD"))) {
        names.ours = QStringLiteral("Ours: %1").arg(currentBranch());
        names.theirs = QStringLiteral("Theirs: %1").arg(named(QStringLiteral("MERGE_HEAD")));
    }
    return names;
}
