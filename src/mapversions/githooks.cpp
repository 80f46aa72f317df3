/*
 * Installs or removes the small shell scripts that make git run the guard. The hooks folder is
 * looked up once, then each guarded hook is compared with the script that would be written, and is
 * left, written, removed or only reported. Whether a file may be touched rests on two things: the
 * marker on its second line, and whether core.hooksPath names the folder.
 */
#include "githooks.h"

#include "gitrun.h"

#include "map/wholefile.h"

#include <QDir>
#include <QFile>

const QStringList GuardedHooks{QStringLiteral("pre-commit"), QStringLiteral("prepare-commit-msg"),
                               QStringLiteral("pre-applypatch")};

namespace {

// Far more than a hook that runs a few commands takes.
constexpr qint64 LargestHook = 1024 * 1024;

// isOurs compares this text exactly, so changing it makes scripts already installed count as the
// user's own: they would no longer be updated or removed.
const QString Marker = QStringLiteral(
    "# Written by tessellon-map git-setup (--remove takes it out): refuses to commit a map whose merge conflicts are "
    "unsettled.");

// The line that runs the guard; a tool that is gone lets every commit
// through, as a driver that is gone leaves git's own merge.
QString guardLine(const QString &tool, const QString &hook, bool inUsersHook)
{
    const QString quoted = ShellQuoted(tool);
    // The script's form hands over with exec, as nothing follows it. In a user's hook the later
    // commands must still run, so exec is left out, and "|| exit 1" keeps a refusal from being
    // lost behind their status. All places are filled in one pass, so a percent sign in the tool's
    // path is not taken for a place.
    return QStringLiteral("[ ! -x %1 ] || %2%1 guard %3 \"$@\"%4")
        .arg(quoted, inUsersHook ? QString() : QStringLiteral("exec "), hook,
             inUsersHook ? QStringLiteral(" || exit 1") : QString());
}

QByteArray hookScript(const QString &tool, const QString &hook)
{
    return (QStringLiteral("#!/bin/sh\n") + Marker + u'\n' + guardLine(tool, hook, false) + u'\n').toUtf8();
}

QByteArray fileBytes(const QString &fileName)
{
    QFile file(fileName);
    // A file that cannot be opened looks empty here, which is why installHook also asks whether it
    // exists.
    return file.open(QIODevice::ReadOnly) ? file.read(LargestHook) : QByteArray();
}

bool isOurs(const QByteArray &content)
{
    // The marker is the second line, after "#!/bin/sh"; value(1) is empty for a file with fewer
    // lines, which then does not count as ours.
    return content.split('\n').value(1) == Marker.toUtf8();
}

void told(GitSetupReport &report, const QString &text)
{
    report.lines.append({false, text});
}

// The hooks of the repository and its worktrees, or core.hooksPath's.
struct HooksFolder
{
    QString path;
    bool usersOwn = false;
};

HooksFolder hooksFolder()
{
    const GitRun hooksPath = RunGit({QStringLiteral("config"), QStringLiteral("--get"), QStringLiteral("core.hooksPath")});
    // git config --get fails when the key is unset, and the repository's own folder is used then.
    if (hooksPath.status == 0)
        return {QString::fromUtf8(hooksPath.out).trimmed(), true};
    // The common folder, not the worktree's own: git looks for hooks there from every linked
    // worktree.
    const GitRun common = RunGit({QStringLiteral("rev-parse"), QStringLiteral("--path-format=absolute"),
                                  QStringLiteral("--git-common-dir")});
    return {QDir(QString::fromUtf8(common.out).trimmed()).filePath(QStringLiteral("hooks")), false};
}

// Writes our script for hook, or tells the line to add to the user's.
bool installHook(const QString &tool, const QString &hook, const HooksFolder &folder, GitSetupReport &report)
{
    const QString fileName = QDir(folder.path).filePath(hook);
    const QByteArray content = fileBytes(fileName);
    const QByteArray script = hookScript(tool, hook);
    // A second run with the same tool path changes nothing and reports nothing.
    if (content == script)
        return true;
    // Past this test the file is absent or carries our marker. One of ours with other content,
    // such as an old tool path, is written anew below.
    if (folder.usersOwn || (QFile::exists(fileName) && !isOurs(content))) {
        const QString line = guardLine(tool, hook, true);
        if (!content.contains(line.toUtf8()))
            told(report, QStringLiteral("%1 is your own hook%2: add this line to it, so that it refuses unsettled maps: %3")
                             .arg(fileName, folder.usersOwn ? QStringLiteral(" (core.hooksPath)") : QString(), line));
        // Leaving the user's hook to the user is no failure, so setup still counts as done.
        return true;
    }
    QDir().mkpath(folder.path);
    if (const QString reason = SaveWhole(fileName, script); !reason.isEmpty()) {
        report.lines.append({true, fileName + QStringLiteral(": ") + reason});
        return false;
    }
    // Git passes over a hook file that is not executable.
    QFile::setPermissions(fileName, QFile::permissions(fileName) | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
    told(report, QStringLiteral("%1: runs tessellon-map guard %2").arg(fileName, hook));
    return true;
}

void removeHook(const QString &tool, const QString &hook, const HooksFolder &folder, GitSetupReport &report)
{
    const QString fileName = QDir(folder.path).filePath(hook);
    const QByteArray content = fileBytes(fileName);
    // The marker alone decides, so a script written for another tool path is removed too.
    if (!folder.usersOwn && isOurs(content)) {
        QFile::remove(fileName);
        told(report, QStringLiteral("removed %1").arg(fileName));
    } else if (content.contains(guardLine(tool, hook, true).toUtf8())) {
        // Found only when the user's hook holds the exact line for this tool path.
        told(report, QStringLiteral("%1 is your own hook: take this line out of it: %2")
                         .arg(fileName, guardLine(tool, hook, true)));
    }
}

} // namespace

bool SetUpHooks(const QString &tool, bool remove, GitSetupReport &report)
{
    const HooksFolder folder = hooksFolder();
    // Stays false once a hook fails. The call stands before "&& written" so that the remaining
    // hooks are still tried.
    bool written = true;
    for (const QString &hook : GuardedHooks) {
        if (remove)
            removeHook(tool, hook, folder, report);
        else
            written = installHook(tool, hook, folder, report) && written;
    }
    return written;
}
