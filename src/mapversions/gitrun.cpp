/*
 * Runs git as a child process and turns its output into values. The other functions that ask git
 * something go through RunGit, which blocks until git ends and reports status -1 when git did not
 * start or crashed. The parsers skip or mark output they do not recognise, so a failed run yields
 * nothing or empty entries. The last functions prepare paths and words for git and the shell.
 */
#include "gitrun.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>

GitRun RunGit(const QStringList &arguments, const QByteArray &input, const QString &folder)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(QStringLiteral("git"), arguments);
    if (!process.waitForStarted())
        return {-1, {}, QStringLiteral("git: ") + process.errorString()};
    process.write(input);
    // Commands such as cat-file --batch read until their input ends; with the channel left open,
    // the wait below would not return.
    process.closeWriteChannel();
    // -1 lifts the default limit of 30 seconds, which a large repository could pass.
    process.waitForFinished(-1);
    const int status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return {status, process.readAllStandardOutput(), QString::fromUtf8(process.readAllStandardError()).trimmed()};
}

std::optional<GitPlace> FindGitPlace(const QString &folder)
{
    // One run for all three: HEAD alone fails before the first commit, after
    // the folders have been printed and HEAD itself echoed.
    const GitRun run = RunGit({QStringLiteral("rev-parse"), QStringLiteral("--absolute-git-dir"),
                               QStringLiteral("--show-toplevel"), QStringLiteral("HEAD")},
                              {}, folder);
    const QList<QByteArray> lines = run.out.split('\n');
    // Outside a repository the status is 128 too, but no third line reads HEAD, so the two cases
    // stay apart.
    const bool unborn = run.status == 128 && lines.value(2) == "HEAD";
    if ((run.status != 0 && !unborn) || lines.size() < 3)
        return std::nullopt;
    return GitPlace{QString::fromUtf8(lines[0]), QString::fromUtf8(lines[1]), unborn ? QByteArray() : lines[2]};
}

bool Rebasing(const QString &gitDir)
{
    const QDir dir(gitDir);
    return dir.exists(QStringLiteral("rebase-merge")) || dir.exists(QStringLiteral("rebase-apply/rebasing"));
}

QList<std::optional<QByteArray>> ReadGitObjects(const QList<QByteArray> &ids, const QString &folder)
{
    QList<std::optional<QByteArray>> objects;
    if (ids.isEmpty())
        return objects;
    const GitRun run = RunGit({QStringLiteral("cat-file"), QStringLiteral("--batch")}, ids.join('\n') + '\n', folder);
    // "ID TYPE SIZE\n", the bytes and "\n" for each; "ID missing\n" for none.
    qsizetype at = 0;
    for (qsizetype i = 0; i < ids.size(); ++i) {
        const qsizetype end = run.out.indexOf('\n', at);
        if (end < 0)
            break;
        const QList<QByteArray> header = run.out.mid(at, end - at).split(' ');
        at = end + 1;
        // "ID missing" splits into two fields and no bytes follow it, so at already stands on the
        // next header.
        if (header.size() != 3) {
            objects.append(std::nullopt);
            continue;
        }
        // The size, not a line end, bounds the contents, which may hold line feeds. For "abc blob
        // 5\nhello\n" at is 11 after the header, the bytes are 11 to 15, and at moves by 6 to 17,
        // the next header.
        const qsizetype size = header[2].toLongLong();
        objects.append(run.out.mid(at, size));
        at += size + 1;
    }
    // Output that ends early, as when git did not start, still gives one entry for each id, so
    // callers can match them by index.
    while (objects.size() < ids.size())
        objects.append(std::nullopt);
    return objects;
}

QList<IndexEntry> ListIndex(const QStringList &arguments, const QString &folder)
{
    const GitRun run =
        RunGit(QStringList{QStringLiteral("ls-files"), QStringLiteral("-z"), QStringLiteral("--full-name")} + arguments,
               {}, folder);
    QList<IndexEntry> entries;
    // "MODE ID STAGE\tPATH\0".
    for (const QByteArray &line : run.out.split('\0')) {
        // The first tab ends the fields; later ones belong to the path. The empty piece after the
        // last NUL has no tab and is skipped, as are lines without the three fields that -s or -u
        // print.
        const qsizetype tab = line.indexOf('\t');
        const QList<QByteArray> fields = line.left(tab).split(' ');
        if (tab < 0 || fields.size() != 3)
            continue;
        entries.append({fields[1], fields[2].toInt(), QString::fromUtf8(line.mid(tab + 1))});
    }
    return entries;
}

QString TopPathspec(const QString &path)
{
    // "top" counts from the top of the work tree whatever the working folder; "literal" keeps a
    // name such as a[1].cms from acting as a pattern.
    return QStringLiteral(":(top,literal)") + path;
}

QString ShellQuoted(QString text)
{
    // A single quote cannot stand inside single quotes, so each one closes them, adds an escaped
    // quote and opens them again: it's becomes 'it'\''s'.
    return u'\'' + text.replace(u'\'', QStringLiteral("'\\''")) + u'\'';
}

QString ShellWord(const QString &text)
{
    // Characters outside this list, such as spaces, lead to quoting. An empty text does not match
    // either and becomes '', which is still a word to the shell.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_./,:=+@%-]+$"));
    return plain.match(text).hasMatch() ? text : ShellQuoted(text);
}
