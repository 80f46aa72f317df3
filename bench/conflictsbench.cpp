// tessellon-map conflicts over a repository with 100 maps left unmerged by
// the merge driver, beside the least that listing them needs: git ls-files
// -u and one git cat-file --batch of the same stages.

#include "benchpair.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Both benchmarks check their results against this: two output lines per map make 200, three index
// stages per map make 300.
constexpr int UnmergedMaps = 100;

struct Run
{
    // Stays -1 for a process that crashed, a value that none of the checks below accepts.
    int status = -1;
    QByteArray out;
};

Run run(const QString &program, const QStringList &arguments, const QString &folder, const QByteArray &input = {})
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    process.write(input);
    // Ends the child's standard input. git cat-file --batch reads ids until end of file, so
    // without this the unlimited wait below would never return.
    process.closeWriteChannel();
    process.waitForFinished(-1);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput()};
}

// The island with cell 40's line replaced.
QByteArray islandWith(const QByteArray &island, const QByteArray &cell40)
{
    QList<QByteArray> lines = island.split('\n');
    lines[41] = cell40 + '\r';
    return lines.join('\n');
}

// maps/m000.cms to m099.cms, painted grass at cell 40 on main and water on
// theirs, merged by the driver as git-setup sets it up: 100 conflicts.
QString unmergedRepository()
{
    // Static, so the directory outlives both benchmarks and is removed when the program exits.
    static const QTemporaryDir dir(QDir::currentPath() + QStringLiteral("/conflictsbench-XXXXXX"));
    // Runs on the first call only; the second benchmark gets the same repository, so both sides
    // measure the same stages.
    static const QString folder = [] {
        const QString repo = dir.filePath(QStringLiteral("repo"));
        QFile islandFile(QStringLiteral(TESSELLON_ISLAND_MAP));
        if (!QDir().mkpath(repo + QStringLiteral("/maps")) || !islandFile.open(QIODevice::ReadOnly))
            qFatal("cannot make the conflicts benchmark's repository");
        const QByteArray island = islandFile.readAll();
        const auto commitAll = [&](const QByteArray &cell40, const QString &message) {
            for (int k = 0; k < UnmergedMaps; ++k) {
                // Padded to three digits: k = 7 gives m007.cms. The file closes at the end of each
                // round, so its bytes are on disk before git add reads them.
                QFile map(repo + QStringLiteral("/maps/m%1.cms").arg(k, 3, 10, QLatin1Char('0')));
                if (!map.open(QIODevice::WriteOnly) || map.write(islandWith(island, cell40)) < 0)
                    return false;
            }
            return run(QStringLiteral("git"), {QStringLiteral("add"), QStringLiteral("-A")}, repo).status == 0
                   && run(QStringLiteral("git"), {QStringLiteral("commit"), QStringLiteral("-qm"), message}, repo).status
                          == 0;
        };
        const auto git = [&](const QStringList &arguments) {
            return run(QStringLiteral("git"), arguments, repo).status == 0;
        };
        // The chain runs left to right and stops at the first failure. Both branches start from
        // Base and change the same field of cell 40, from 1 to 3 on theirs and from 1 to 0 on
        // main, so the merge has to end with status 1.
        if (!git({QStringLiteral("init"), QStringLiteral("-q"), QStringLiteral("-b"), QStringLiteral("main")})
            || !git({QStringLiteral("config"), QStringLiteral("user.name"), QStringLiteral("Ana")})
            || !git({QStringLiteral("config"), QStringLiteral("user.email"), QStringLiteral("ana@example.org")})
            || run(QStringLiteral(TESSELLON_MAP_PROGRAM), {QStringLiteral("git-setup")}, repo).status != 0
            || !commitAll("1:1:1", QStringLiteral("Base"))
            || !git({QStringLiteral("checkout"), QStringLiteral("-qb"), QStringLiteral("theirs")})
            || !commitAll("3:1:1", QStringLiteral("Water"))
            || !git({QStringLiteral("checkout"), QStringLiteral("-q"), QStringLiteral("main")})
            || !commitAll("0:1:1", QStringLiteral("Grass"))
            || run(QStringLiteral("git"), {QStringLiteral("merge"), QStringLiteral("theirs")}, repo).status != 1)
            qFatal("cannot make the conflicts benchmark's repository");
        return repo;
    }();
    return folder;
}

void conflictsProcess(benchmark::State &state)
{
    // Fetched before the loop, so building the repository is not timed.
    const QString repo = unmergedRepository();
    for (auto _ : state) {
        const Run listed = run(QStringLiteral(TESSELLON_MAP_PROGRAM), {QStringLiteral("conflicts")}, repo);
        // Status 1 is the expected result here, as the maps are unmerged; counting the lines
        // catches a run that listed too few.
        if (listed.status != 1 || listed.out.count('\n') != 2 * UnmergedMaps)
            state.SkipWithError("conflicts did not list the 100 maps");
    }
}

// git ls-files -u, then the same stages read by one git cat-file --batch.
void listAndReadStages(benchmark::State &state)
{
    const QString repo = unmergedRepository();
    for (auto _ : state) {
        // An entry reads "mode id stage", then a tab and the path, so the second word is the id.
        // With -z each entry ends in a zero byte, which leaves an empty last piece to skip.
        QByteArray ids;
        for (const QByteArray &entry : run(QStringLiteral("git"), {QStringLiteral("ls-files"), QStringLiteral("-u"),
                                                                   QStringLiteral("-z")},
                                           repo)
                                           .out.split('\0'))
            if (!entry.isEmpty())
                ids += entry.split(' ').value(1) + '\n';
        // One process reads all 300 objects, with the ids sent one per line on its standard input.
        const Run read = run(QStringLiteral("git"), {QStringLiteral("cat-file"), QStringLiteral("--batch")}, repo, ids);
        if (read.status != 0 || ids.count('\n') != 3 * UnmergedMaps)
            state.SkipWithError("the stages were not read");
    }
}

} // namespace

QList<BenchPair> conflictsBenchmarks()
{
    // Both sides include the start of their processes: one tessellon-map, with whatever it runs
    // itself, against two of git. Were the floor 20 ms, the goal would allow 60 ms.
    return {{QStringLiteral("tessellon-map conflicts over 100 unmerged maps (a whole process)"),
             QStringLiteral("git ls-files -u and one git cat-file --batch of the same stages"), conflictsProcess,
             listAndReadStages, BenchPair::Goal::WithinThreeTimesFloor}};
}
