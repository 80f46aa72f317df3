// Maps in git: diff, textconv and merge of full maps (every cell with an
// event) beside a raw read of their input files; a whole textconv process
// beside the least Qt Core program that copies the same map to standard
// output (qtcopy.cpp), and that beside cat; and git log -p over 1,000
// versions of a map beside the same log with qtcopy as textconv, and with
// cat beside the log without textconv.

#include "benchpair.h"
#include "editorfixture.h"

#include "map/currentmap.h"
#include "map/mapwrite.h"
#include "mapversions/mapdiff.h"
#include "mapversions/mapmerge.h"
#include "mapversions/rawmap.h"
#include "mapversions/textconv.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

constexpr int Versions = 1000;

const QTemporaryDir &workDir()
{
    static const QTemporaryDir dir(QDir::currentPath() + QStringLiteral("/gitbench-XXXXXX"));
    return dir;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// The full map with cell k's event changed: a version of it.
QByteArray fullMapVersion(int k)
{
    static const TileMap full = [] {
        fillMapWithEvents();
        return CurrentMap();
    }();
    TileMap map = full;
    map.cells[k % CellCount].Event = QStringLiteral("MSG=version %1").arg(k);
    QByteArray content;
    QBuffer buffer(&content);
    buffer.open(QIODevice::WriteOnly);
    WriteMap(buffer, map);
    return content;
}

// base, ours and theirs: ours and theirs change different cells.
const QStringList &versionFiles()
{
    static const QStringList files = [] {
        QStringList names;
        for (int k : {0, 1, 2}) {
            names << workDir().filePath(QStringLiteral("v%1.cms").arg(k));
            QFile file(names.last());
            if (!file.open(QIODevice::WriteOnly) || file.write(fullMapVersion(k)) < 0)
                qFatal("cannot write the benchmark maps");
        }
        return names;
    }();
    return files;
}

// A map as diff and merge read it: its fields and its lines.
RawMap readRaw(const QString &path)
{
    QByteArray content;
    RawMap raw;
    if (!ReadBoundedFile(path, content).ok() || !RawMapFromBytes(content, raw).ok())
        qFatal("cannot read the benchmark map");
    return raw;
}

template <int Files>
void readRawFiles(benchmark::State &state)
{
    const QStringList &files = versionFiles();
    for (auto _ : state)
        for (int k = 0; k < Files; ++k)
            benchmark::DoNotOptimize(fileBytes(files[k]));
}

void diffMaps(benchmark::State &state)
{
    const QStringList &files = versionFiles();
    for (auto _ : state) {
        const RawMap before = readRaw(files[0]), after = readRaw(files[1]);
        benchmark::DoNotOptimize(DiffWords(CompareMaps(&before, &after), &before, &after).toUtf8());
    }
}

void textconvMap(benchmark::State &state)
{
    const QStringList &files = versionFiles();
    for (auto _ : state) {
        QByteArray content;
        const MapResult read = ReadMapInput(files[0], content);
        benchmark::DoNotOptimize(MapAsText(content, read));
    }
}

// Read, merge, and the check that the result reads back (MergeMaps reads it
// back, as the merge command relies on); not the write.
void mergeMaps(benchmark::State &state)
{
    const QStringList &files = versionFiles();
    for (auto _ : state) {
        const RawMap base = readRaw(files[0]), ours = readRaw(files[1]), theirs = readRaw(files[2]);
        const MergedMap merged = MergeMaps(&base, ours, theirs, MergeSide::Ours);
        if (!merged.conflicts.isEmpty() || !merged.readsBack)
            state.SkipWithError("the merge failed");
    }
}

bool runs(const QString &program, const QStringList &arguments, const QString &folder = {})
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    process.waitForFinished(-1);
    process.readAllStandardOutput();
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

void textconvProcess(benchmark::State &state)
{
    for (auto _ : state)
        if (!runs(QStringLiteral(TESSELLON_MAP_PROGRAM), {QStringLiteral("textconv"), versionFiles()[0]}))
            state.SkipWithError("textconv failed");
}

void qtCopyProcess(benchmark::State &state)
{
    for (auto _ : state)
        if (!runs(QStringLiteral(TESSELLON_QT_COPY_PROGRAM), {versionFiles()[0]}))
            state.SkipWithError("the Qt Core copy failed");
}

void catProcess(benchmark::State &state)
{
    for (auto _ : state)
        if (!runs(QStringLiteral("cat"), {versionFiles()[0]}))
            state.SkipWithError("cat failed");
}

// A repository with Versions commits of one map, made with git fast-import,
// set up as git-setup sets it up, and with the textconv drivers of the
// floors: diff.qtcopy and diff.cat.
QString versionsRepository()
{
    static const QString folder = [] {
        const QString repo = workDir().filePath(QStringLiteral("repo"));
        QDir().mkpath(repo);
        QByteArray stream;
        for (int k = 0; k < Versions; ++k) {
            const QByteArray map = fullMapVersion(k);
            const QByteArray message = "Version " + QByteArray::number(k);
            stream += "commit refs/heads/main\ncommitter Ana <ana@example.org> " + QByteArray::number(1700000000 + k)
                      + " +0000\ndata " + QByteArray::number(message.size()) + '\n' + message + '\n'
                      + "M 100644 inline island.cms\ndata " + QByteArray::number(map.size()) + '\n' + map + '\n';
        }
        QProcess git;
        git.setWorkingDirectory(repo);
        git.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("git init -q -b main && git fast-import --quiet")});
        git.waitForStarted();
        git.write(stream);
        git.closeWriteChannel();
        git.waitForFinished(-1);
        const QString tool = QStringLiteral(TESSELLON_MAP_PROGRAM);
        const QString copy = QStringLiteral(TESSELLON_QT_COPY_PROGRAM);
        const auto configured = [&](const QString &driver, const QString &command) {
            return runs(QStringLiteral("git"),
                        {QStringLiteral("config"), QStringLiteral("diff.%1.textconv").arg(driver), command}, repo);
        };
        if (!configured(QStringLiteral("tessellon"), u'\'' + tool + QStringLiteral("' textconv"))
            || !configured(QStringLiteral("qtcopy"), u'\'' + copy + u'\'') || !configured(QStringLiteral("cat"), QStringLiteral("cat"))
            || !runs(QStringLiteral("git"), {QStringLiteral("checkout"), QStringLiteral("-q"), QStringLiteral("main")}, repo))
            qFatal("cannot make the benchmark repository");
        return repo;
    }();
    return folder;
}

// The log with the textconv of the diff driver Driver (tessellon, qtcopy,
// cat), named in the repository's attributes, or with none for "".
template <const char *Driver>
void logPatches(benchmark::State &state)
{
    const QString repo = versionsRepository();
    const QString driver = QLatin1String(Driver);
    QStringList arguments{QStringLiteral("log"), QStringLiteral("-p")};
    if (driver.isEmpty())
        arguments << QStringLiteral("--no-textconv");
    QFile attributes(repo + QStringLiteral("/.git/info/attributes"));
    if (!attributes.open(QIODevice::WriteOnly)
        || attributes.write("*.cms -text diff=" + (driver.isEmpty() ? QByteArray("tessellon") : driver.toLatin1()) + '\n') < 0)
        state.SkipWithError("cannot write the attributes");
    attributes.close();
    for (auto _ : state)
        if (!runs(QStringLiteral("git"), arguments, repo))
            state.SkipWithError("git log failed");
}

constexpr char Tessellon[] = "tessellon";
constexpr char QtCopy[] = "qtcopy";
constexpr char Cat[] = "cat";
constexpr char NoTextconv[] = "";

} // namespace

QList<BenchPair> gitBenchmarks()
{
    const QString raw = QStringLiteral("read the same %1 files' bytes");
    return {
        {QStringLiteral("tessellon-map diff of full maps (read both, compare, words)"), raw.arg(2), diffMaps,
         readRawFiles<2>, BenchPair::Goal::WithinThreeTimesFloor},
        {QStringLiteral("tessellon-map textconv of a full map (read, text)"), raw.arg(1), textconvMap, readRawFiles<1>,
         BenchPair::Goal::WithinThreeTimesFloor},
        {QStringLiteral("tessellon-map merge of full maps (read three, merge, read back; not the write)"), raw.arg(3),
         mergeMaps, readRawFiles<3>, BenchPair::Goal::WithinThreeTimesFloor},
        {QStringLiteral("a whole tessellon-map textconv process on a full map"),
         QStringLiteral("a Qt Core program copying the same map to standard output"), textconvProcess, qtCopyProcess,
         BenchPair::Goal::NearFloor},
        {QStringLiteral("a Qt Core program copying a full map to standard output"), QStringLiteral("cat of the same map"),
         qtCopyProcess, catProcess},
        {QStringLiteral("git log -p over 1,000 versions of a full map, with textconv"),
         QStringLiteral("the same log with the Qt Core copy as textconv"), logPatches<Tessellon>, logPatches<QtCopy>,
         BenchPair::Goal::NearFloor},
        {QStringLiteral("the same log with cat as textconv"), QStringLiteral("the same log with --no-textconv"),
         logPatches<Cat>, logPatches<NoTextconv>},
    };
}
