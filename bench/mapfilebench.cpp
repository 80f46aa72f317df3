// Saving and loading a full map: 288 cells, each with a 100-character event.

#include "benchpair.h"
#include "editorfixture.h"

#include "editor/frmmain.h"
#include "map/mapread.h"
#include "map/mapwrite.h"
#include "map/currentmap.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

namespace {

// Saving goes to the working folder, a disk like the user's, not a memory file system.
const QTemporaryDir &workDir()
{
    // The folder is made on the first call and shared by all later ones. QTemporaryDir removes it
    // with its files when the statics are destroyed at a normal exit.
    static const QTemporaryDir dir(QDir::currentPath() + QStringLiteral("/bench-XXXXXX"));
    return dir;
}

QString savedPath()
{
    return workDir().filePath(QStringLiteral("saved.cms"));
}

// The full map's file, written once by the editor so that the floors move the same bytes.
const QByteArray &fullMapBytes()
{
    // The lambda runs on the first call only, and that call also replaces the current map's
    // contents. Later calls return the same array and leave the map and the file alone.
    static const QByteArray bytes = [] {
        fillMapWithEvents();
        const QString path = workDir().filePath(QStringLiteral("full.cms"));
        if (!WriteMapFile(path, CurrentMap()).ok())
            qFatal("cannot write the benchmark map");
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();
    return bytes;
}

QString fullMapPath()
{
    // Called for its side effect: the file must exist before its path is handed out. The bytes
    // themselves are not needed here.
    fullMapBytes();
    return workDir().filePath(QStringLiteral("full.cms"));
}

void saveMap(benchmark::State &state)
{
    // Filled before the loop, so the time covers the saving alone.
    fillMapWithEvents();
    frmMain &window = editor();
    for (auto _ : state) {
        if (!window.SaveMap(savedPath()))
            state.SkipWithError("SaveMap failed");
    }
}

void writeMapFile(benchmark::State &state)
{
    fillMapWithEvents();
    for (auto _ : state) {
        if (!WriteMapFile(savedPath(), CurrentMap()).ok())
            state.SkipWithError("WriteMapFile failed");
    }
}

void writeSameBytes(benchmark::State &state)
{
    // Fetched before the loop, because the first call fills, writes and reads back a whole map.
    const QByteArray &bytes = fullMapBytes();
    for (auto _ : state) {
        // The file is closed by its destructor at the end of each pass, so flushing and closing
        // are timed too. Nothing here asks for a sync to the disk.
        QFile file(savedPath());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            state.SkipWithError("write failed");
    }
}

// The way the writer stores a file: a temporary file, synced to the disk, renamed over the old one.
void saveSameBytes(benchmark::State &state)
{
    const QByteArray &bytes = fullMapBytes();
    for (auto _ : state) {
        QSaveFile file(savedPath());
        // The commit is reached only after a complete write. It does the sync and the rename;
        // without it QSaveFile would discard the temporary file and leave the old one in place.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
            state.SkipWithError("write failed");
    }
}

void loadMap(benchmark::State &state)
{
    const QString path = fullMapPath();
    frmMain &window = editor();
    for (auto _ : state)
        window.LoadMap(path);
    // Events still queued after the loads are handled here, outside the timed loop, and so do not
    // fall into a later benchmark.
    QApplication::processEvents();
}

void readMapFile(benchmark::State &state)
{
    const QString path = fullMapPath();
    for (auto _ : state) {
        // A new map for each pass, so that no read starts from the cells of the one before. Its
        // construction and destruction are part of the time.
        TileMap map;
        if (!ReadMapFile(path, map).ok())
            state.SkipWithError("ReadMapFile failed");
    }
}

void readSameBytes(benchmark::State &state)
{
    const QString path = fullMapPath();
    for (auto _ : state) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            state.SkipWithError("read failed");
        // Keeps the compiler from dropping a result that nothing else uses.
        benchmark::DoNotOptimize(file.readAll());
    }
}

} // namespace

QList<BenchPair> mapFileBenchmarks()
{
    const QString write = QStringLiteral("write the same bytes, no formatting");
    const QString read = QStringLiteral("read the same bytes, no parsing");
    // WriteMapFile stands in two rows with different floors: against a plain write the ratio
    // includes the cost of storing the file by sync and rename, against QSaveFile that cost is on
    // both sides.
    return {
        {QStringLiteral("SaveMap, full map (frmMain)"), write, saveMap, writeSameBytes},
        {QStringLiteral("WriteMapFile, full map"), write, writeMapFile, writeSameBytes},
        {QStringLiteral("WriteMapFile, full map, beside a synced write"),
         QStringLiteral("the same bytes through QSaveFile (temporary file, fdatasync, rename)"), writeMapFile,
         saveSameBytes},
        {QStringLiteral("LoadMap, full map (frmMain, draws 288 cells)"), read, loadMap, readSameBytes},
        {QStringLiteral("ReadMapFile, full map"), read, readMapFile, readSameBytes},
    };
}
