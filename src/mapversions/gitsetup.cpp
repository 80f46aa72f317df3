#include "gitsetup.h"

#include "githooks.h"
#include "gitrun.h"

#include "map/wholefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <optional>

const char *const AttributesLine = "*.cms -text diff=tessellon merge=tessellon";

QString EditorBeside(const QString &tool)
{
    return QFileInfo(tool).dir().filePath(QStringLiteral("tessellon"));
}

namespace {

struct Setting
{
    QString key;
    QString value;
};

QList<Setting> settings(const QString &toolPath)
{
    const QString tool = ShellQuoted(toolPath);
    // A hunk header names the line before the hunk that the pattern finds:
    // without one, a neighbouring cell, which the hunk's own lines name
    // better; with it, the map by its name, textconv's first line.
    // The merge window gets the index stages, never git's line merges
    // (hideResolved = false over a user's true), and its status says whether
    // the map is settled. Neither merge.tool nor diff.tool is set: git would
    // hand these tools every other file too.
    return {{QStringLiteral("diff.tessellon.textconv"), tool + QStringLiteral(" textconv")},
            {QStringLiteral("diff.tessellon.xfuncname"), QStringLiteral("^name: .*$")},
            {QStringLiteral("merge.tessellon.name"), QStringLiteral("Tessellon maps, merged by cell")},
            {QStringLiteral("merge.tessellon.driver"), tool + QStringLiteral(" merge-driver %O %A %B %L %P")},
            {QStringLiteral("merge.tessellon.recursive"), QStringLiteral("binary")},
            {QStringLiteral("mergetool.tessellon.cmd"),
             ShellQuoted(EditorBeside(toolPath)) + QStringLiteral(" --merge \"$BASE\" \"$LOCAL\" \"$REMOTE\" \"$MERGED\"")},
            {QStringLiteral("mergetool.tessellon.trustExitCode"), QStringLiteral("true")},
            {QStringLiteral("mergetool.tessellon.hideResolved"), QStringLiteral("false")},
            {QStringLiteral("difftool.tessellon.cmd"),
             tool + QStringLiteral(" diff --label \"$MERGED\" \"$LOCAL\" \"$REMOTE\"")}};
}

// Where git config reads and writes.
QString scope(bool global)
{
    return global ? QStringLiteral("--global") : QStringLiteral("--local");
}

void told(GitSetupReport &report, const QString &text)
{
    report.lines.append({false, text});
}

void trouble(GitSetupReport &report, const QString &text)
{
    report.lines.append({true, text});
}

std::optional<QString> configured(bool global, const QString &key)
{
    const GitRun got = RunGit({QStringLiteral("config"), scope(global), QStringLiteral("--get"), key});
    if (got.status != 0)
        return std::nullopt;
    return QString::fromUtf8(got.out).chopped(got.out.endsWith('\n') ? 1 : 0);
}

// Sets each setting that differs; false when git fails.
bool setSettings(const QString &tool, bool global, GitSetupReport &report)
{
    const QString where = global ? QStringLiteral("global git configuration") : QStringLiteral("git configuration");
    for (const Setting &setting : settings(tool)) {
        if (configured(global, setting.key) == setting.value)
            continue;
        const GitRun set = RunGit({QStringLiteral("config"), scope(global), setting.key, setting.value});
        if (set.status != 0) {
            trouble(report, set.err);
            return false;
        }
        told(report, QStringLiteral("%1: %2 = %3").arg(where, setting.key, setting.value));
    }
    // A cached text would outlive an upgrade of the tool: git keys it on the command alone.
    if (configured(global, QStringLiteral("diff.tessellon.cachetextconv"))) {
        RunGit({QStringLiteral("config"), scope(global), QStringLiteral("--unset-all"),
             QStringLiteral("diff.tessellon.cachetextconv")});
        told(report, where + QStringLiteral(": diff.tessellon.cachetextconv removed"));
    }
    return true;
}

void removeSettings(const QString &tool, bool global, GitSetupReport &report)
{
    for (const Setting &setting : settings(tool)) {
        if (configured(global, setting.key) != setting.value)
            continue;
        RunGit({QStringLiteral("config"), scope(global), QStringLiteral("--unset"), setting.key});
        told(report, QStringLiteral("removed ") + setting.key);
    }
    // A section left empty would stay behind as a lone header.
    for (const char *kind : {"diff", "merge", "mergetool", "difftool"}) {
        const QString section = QLatin1String(kind) + QStringLiteral(".tessellon");
        const QString keys = u'^' + QRegularExpression::escape(section) + QStringLiteral("\\.");
        if (RunGit({QStringLiteral("config"), scope(global), QStringLiteral("--get-regexp"), keys}).status == 1)
            RunGit({QStringLiteral("config"), scope(global), QStringLiteral("--remove-section"), section});
    }
}

QByteArray fileBytes(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The lines of content, without their line ends, and whether the last had one.
QList<QByteArray> linesOf(const QByteArray &content)
{
    QList<QByteArray> lines = content.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QByteArray &line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    return lines;
}

// Adds AttributesLine at the end of top's .gitattributes, or with remove
// takes it out; false when it cannot be written.
bool editAttributes(const QString &top, bool remove, GitSetupReport &report)
{
    const QString fileName = QDir(top).filePath(QStringLiteral(".gitattributes"));
    QByteArray content = fileBytes(fileName);
    const bool present = linesOf(content).contains(AttributesLine);
    if (present == !remove)
        return true;
    if (remove) {
        QByteArray kept;
        for (const QByteArray &line : content.split('\n'))
            if (line != AttributesLine && line != QByteArray(AttributesLine) + '\r')
                kept += line + '\n';
        content = kept.chopped(1);
    } else {
        if (!content.isEmpty() && !content.endsWith('\n'))
            content += '\n';
        content += QByteArray(AttributesLine) + '\n';
    }
    if (const QString reason = SaveWhole(fileName, content); !reason.isEmpty()) {
        trouble(report, fileName + QStringLiteral(": ") + reason);
        return false;
    }
    told(report, QStringLiteral("%1: %2 %3")
                     .arg(fileName, remove ? QStringLiteral("removed") : QStringLiteral("added"),
                          QLatin1String(AttributesLine)));
    return true;
}

// Names each map of the repository that does not get the three attributes;
// false when any does not.
bool checkAttributes(GitSetupReport &report)
{
    const GitRun maps = RunGit({QStringLiteral("ls-files"), QStringLiteral("-z"), QStringLiteral("--cached"),
                             QStringLiteral("--others"), QStringLiteral("--exclude-standard"), QStringLiteral(":/*.cms")});
    if (maps.out.isEmpty())
        return true;
    const GitRun attributes = RunGit({QStringLiteral("check-attr"), QStringLiteral("-z"), QStringLiteral("--stdin"),
                                   QStringLiteral("text"), QStringLiteral("diff"), QStringLiteral("merge")},
                                  maps.out);
    // path, attribute, value: three fields for each map and attribute.
    const QList<QByteArray> fields = attributes.out.split('\0');
    const QByteArray wanted[] = {"unset", "tessellon", "tessellon"};
    bool allGood = true;
    for (qsizetype i = 0; i + 8 < fields.size(); i += 9) {
        QStringList got;
        bool good = true;
        for (int k = 0; k < 3; ++k) {
            good = good && fields[i + 3 * k + 2] == wanted[k];
            got.append(QString::fromUtf8(fields[i + 3 * k + 1] + ": " + fields[i + 3 * k + 2]));
        }
        if (!good)
            trouble(report, QStringLiteral("%1: gets %2 instead of -text diff=tessellon merge=tessellon; a .gitattributes "
                                    "nearer to it or .git/info/attributes overrides the line.")
                                .arg(QString::fromUtf8(fields[i]), got.join(QStringLiteral(", "))));
        allGood = allGood && good;
    }
    return allGood;
}

} // namespace

GitSetupReport SetUpGit(const QString &tool, bool global, bool remove)
{
    GitSetupReport report;
    const GitRun top = RunGit({QStringLiteral("rev-parse"), QStringLiteral("--show-toplevel")});
    const QString topFolder = QString::fromUtf8(top.out).trimmed();
    if (!global && top.status != 0) {
        trouble(report, QStringLiteral("tessellon-map git-setup: %1")
                            .arg(top.err.isEmpty() ? QStringLiteral("git fails.") : top.err));
        trouble(report, QStringLiteral("Run it inside a repository, or with --global for your own git."));
        report.status = 2;
        return report;
    }
    if (remove) {
        removeSettings(tool, global, report);
        if (!global)
            SetUpHooks(tool, true, report);
        report.status = global || editAttributes(topFolder, true, report) ? 0 : 1;
        return report;
    }
    if (!setSettings(tool, global, report)) {
        report.status = 1;
        return report;
    }
    if (global) {
        told(report, QStringLiteral("Each repository still needs tessellon-map git-setup run in it: for the line %1 "
                                    "in its .gitattributes, and for the hooks that refuse to commit a map whose merge "
                                    "conflicts are unsettled, which git keeps in each repository.")
                         .arg(QLatin1String(AttributesLine)));
        return report;
    }
    const bool hooks = SetUpHooks(tool, false, report);
    report.status = editAttributes(topFolder, false, report) && checkAttributes(report) && hooks ? 0 : 1;
    return report;
}
