#include "sidenames.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace {

// git's answer on its first line, or nothing when git fails.
QString git(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("git"), arguments);
    if (!process.waitForFinished(5000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput()).section(u'\n', 0, 0).trimmed();
}

// A commit as "a1b2c3d "its subject"".
QString commit(const QString &revision)
{
    return git({QStringLiteral("log"), QStringLiteral("-1"), QStringLiteral("--format=%h \u201c%s\u201d"), revision});
}

QString currentBranch()
{
    const QString branch = git({QStringLiteral("symbolic-ref"), QStringLiteral("--short"), QStringLiteral("-q"),
                                QStringLiteral("HEAD")});
    return branch.isEmpty() ? commit(QStringLiteral("HEAD")) : branch;
}

QString fileLine(const QDir &gitDir, const QString &name)
{
    QFile file(gitDir.filePath(name));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readLine()).trimmed() : QString();
}

SideNames rebase(const QDir &gitDir, const QString &state)
{
    QString branch = fileLine(gitDir, state + QStringLiteral("/head-name"));
    branch.remove(QStringLiteral("refs/heads/"));
    const QString onto = fileLine(gitDir, state + QStringLiteral("/onto"));
    const QString upstream = git({QStringLiteral("name-rev"), QStringLiteral("--name-only"),
                                  QStringLiteral("--no-undefined"), onto});
    SideNames names;
    names.ours = QStringLiteral("Ours: the upstream %1").arg(upstream.isEmpty() ? commit(onto) : upstream);
    names.theirs = QStringLiteral("Theirs: your commit %1 of %2").arg(commit(QStringLiteral("REBASE_HEAD")), branch);
    names.note = QStringLiteral("A rebase replays your commits onto the upstream: ours is the upstream, "
                                "theirs is your own commit being replayed.");
    return names;
}

} // namespace

SideNames FindSideNames()
{
    const QString found = git({QStringLiteral("rev-parse"), QStringLiteral("--absolute-git-dir")});
    if (found.isEmpty())
        return {};
    const QDir gitDir(found);
    for (const QString &state : {QStringLiteral("rebase-merge"), QStringLiteral("rebase-apply")})
        if (gitDir.exists(state) && gitDir.exists(QStringLiteral("REBASE_HEAD")))
            return rebase(gitDir, state);
    SideNames names;
    if (gitDir.exists(QStringLiteral("CHERRY_PICK_HEAD"))) {
        names.ours = QStringLiteral("Ours: %1").arg(currentBranch());
        names.theirs = QStringLiteral("Theirs: the picked commit %1").arg(commit(QStringLiteral("CHERRY_PICK_HEAD")));
    } else if (gitDir.exists(QStringLiteral("MERGE_HEAD"))) {
        const QString merged = git({QStringLiteral("name-rev"), QStringLiteral("--name-only"),
                                    QStringLiteral("--no-undefined"), QStringLiteral("MERGE_HEAD")});
        names.ours = QStringLiteral("Ours: %1").arg(currentBranch());
        names.theirs = QStringLiteral("Theirs: %1").arg(merged.isEmpty() ? commit(QStringLiteral("MERGE_HEAD")) : merged);
    }
    return names;
}
