/*
 * Builds a git repository whose last merge has stopped on conflicts, and saves the map's three
 * index stages beside it. Each command goes through run(), which ends the program on any exit
 * status but the expected one, so a constructed object is complete. The order of steps matters:
 * git-setup comes before the merge, both sides branch from the same first commit, and the stages
 * can be read only once the merge has left them in the index.
 */
#include "conflictedrepository.h"

#include <QFile>
#include <QProcess>

#include <utility>

namespace {

// Lines of the island map and what each side writes there: cell 40's event,
// cell 41's tile and cell 118's layer conflict, cells 148 and 198 merge.
using Lines = QList<std::pair<int, QByteArray>>;
const Lines Ours{{42, "1:1:1,MSG=Welcome, traveller!"}, {43, "0:1:1"}, {120, "2:0:5"}, {200, "0:1:2"}};
const Lines Theirs{{42, "1:1:1,MSG=Welcome to the harbour!"}, {43, "3:0:1"}, {120, "2:0:3"}, {150, "1:1:1"}};

const QString Map = QStringLiteral("island.cms");
// Git numbers the common ancestor 1, the current branch 2 and the branch merged in 3; StageFiles
// follows the same order.
const char *const Stages[] = {"1", "2", "3"};
const QString StageFiles[] = {QStringLiteral("island_BASE_1.cms"), QStringLiteral("island_LOCAL_1.cms"),
                              QStringLiteral("island_REMOTE_1.cms")};

[[noreturn]] void fail(const QString &what)
{
    qFatal("cannot make the conflicted repository: %s", qPrintable(what));
}

QByteArray run(const QString &folder, const QString &program, const QStringList &arguments, int status = 0)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != status)
        fail(program + u' ' + arguments.join(u' '));
    return process.readAllStandardOutput();
}

QByteArray git(const QString &folder, const QStringList &arguments, int status = 0)
{
    return run(folder, QStringLiteral("git"), arguments, status);
}

void writeBytes(const QString &path, const QByteArray &content)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        fail(path);
}

// The island with lines (counted from 1) replaced, committed on the branch checked out.
void commitIsland(const QString &folder, const Lines &lines, const QString &message)
{
    QFile island(QStringLiteral(TESSELLON_ISLAND_MAP));
    if (!island.open(QIODevice::ReadOnly))
        fail(island.fileName());
    QList<QByteArray> all = island.readAll().split('\n');
    // Splitting at '\n' keeps the '\r' of a CRLF line, so a replacement must bring its own. The
    // text comes from the original island, not from the previous commit, so edits do not add up.
    for (const auto &[line, text] : lines)
        all[line - 1] = text + '\r';
    writeBytes(folder + u'/' + Map, all.join('\n'));
    git(folder, {QStringLiteral("add"), QStringLiteral("-A")});
    git(folder, {QStringLiteral("commit"), QStringLiteral("-qm"), message});
}

} // namespace

ConflictedRepository::ConflictedRepository()
{
    const QString repo = folder();
    git(repo, {QStringLiteral("init"), QStringLiteral("-q"), QStringLiteral("-b"), QStringLiteral("main")});
    git(repo, {QStringLiteral("config"), QStringLiteral("user.name"), QStringLiteral("Ana Mapper")});
    git(repo, {QStringLiteral("config"), QStringLiteral("user.email"), QStringLiteral("ana@example.org")});
    run(repo, QStringLiteral(TESSELLON_MAP_PROGRAM), {QStringLiteral("git-setup")});
    commitIsland(repo, {}, QStringLiteral("The island"));
    git(repo, {QStringLiteral("checkout"), QStringLiteral("-qb"), QStringLiteral("harbour")});
    commitIsland(repo, Theirs, QStringLiteral("A harbour"));
    git(repo, {QStringLiteral("checkout"), QStringLiteral("-q"), QStringLiteral("main")});
    commitIsland(repo, Ours, QStringLiteral("A warmer welcome"));
    // Status 1 is git's answer when conflicts remain; a merge without conflicts exits with 0 and
    // would end the program here.
    git(repo, {QStringLiteral("merge"), QStringLiteral("-q"), QStringLiteral("harbour")}, 1);
    for (int k = 0; k < 3; ++k)
        writeBytes(repo + u'/' + StageFiles[k],
                   git(repo, {QStringLiteral("show"), QStringLiteral(":%1:%2").arg(QLatin1String(Stages[k]), Map)}));
}

QStringList ConflictedRepository::mergeArguments() const
{
    // The names are relative, so they only resolve for a process started in folder().
    return {QStringLiteral("--merge"), StageFiles[0], StageFiles[1], StageFiles[2], Map};
}
