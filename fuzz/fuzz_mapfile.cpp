// Feeds arbitrary bytes to the map reader as a ".cms" file. Every input that
// reads completely must survive a save and a second read: the map that comes
// back is the one first read, except for the CR and LF characters that the
// writer drops from texts.

#include "map/mapfile.h"
#include "map/mapmodel.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

struct MapState
{
    QString name;
    std::array<MapCell, CellCount> cells;
};

QString withoutLineBreaks(QString text)
{
    text.remove(u'\r');
    text.remove(u'\n');
    return text;
}

// What the writer keeps of a map: texts lose their line breaks.
MapState saved(const MapState &state)
{
    MapState kept = state;
    kept.name = withoutLineBreaks(kept.name);
    for (MapCell &cell : kept.cells)
        cell.Event = withoutLineBreaks(cell.Event);
    return kept;
}

bool sameCell(const MapCell &a, const MapCell &b)
{
    return a.FXType == b.FXType && a.Walkable == b.Walkable && a.Layer == b.Layer && a.Event == b.Event;
}

[[noreturn]] void fail(const char *what, int cell = -1)
{
    std::fprintf(stderr, "round trip failed: %s (cell %d)\n", what, cell);
    std::abort();
}

void compare(const MapState &expected, const MapState &actual)
{
    if (expected.name != actual.name)
        fail("map name differs");
    for (int i = 0; i < CellCount; ++i) {
        if (!sameCell(expected.cells[i], actual.cells[i]))
            fail("cell differs", i);
    }
}

MapState current()
{
    return {MapName, Map};
}

LoadResult readInto(const QString &path)
{
    ResetMap();
    MapName.clear();
    return ReadMapFile(path, [](qint16) {});
}

const QTemporaryDir &workDir()
{
    static const QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/fuzz_mapfile-XXXXXX"));
    return dir;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString input = workDir().filePath(QStringLiteral("input.cms"));
    const QString output = workDir().filePath(QStringLiteral("output.cms"));
    {
        QFile file(input);
        if (!file.open(QIODevice::WriteOnly)
            || file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
            std::abort();
    }

    if (!readInto(input).ok())
        return 0;
    const MapState first = current();

    const SaveResult written = WriteMapFile(output);
    if (!written.ok) {
        std::fprintf(stderr, "%s\n", qPrintable(written.error));
        fail("a map that was read cannot be saved");
    }
    const LoadResult again = readInto(output);
    if (!again.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(again.error));
        fail("a saved map cannot be read");
    }
    compare(saved(first), current());
    return 0;
}
