// Feeds arbitrary bytes to the map reader as the content of a ".cms" file. Every input that
// reads completely must survive a save and a second read: the map that comes
// back is the one first read, except for the CR and LF characters that the
// writer drops from texts.

#include "map/mapfile.h"
#include "map/mapmodel.h"

#include <QBuffer>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

struct MapState
{
    QString name;
    std::array<MapCell, CellCount> cells;
};

// What the writer keeps of a map: texts lose their line breaks.
MapState saved(const MapState &state)
{
    MapState kept = state;
    kept.name = withoutLineBreaks(kept.name);
    for (MapCell &cell : kept.cells)
        cell.Event = withoutLineBreaks(cell.Event);
    return kept;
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
        if (expected.cells[i] != actual.cells[i])
            fail("cell differs", i);
    }
}

MapState current()
{
    return {MapName, Map};
}

MapFileResult readInto(QByteArray content)
{
    ResetMap();
    MapName.clear();
    QBuffer buffer(&content);
    buffer.open(QIODevice::ReadOnly);
    return ReadMap(buffer, [](qint16) {});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!readInto(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size))).ok())
        return 0;
    const MapState first = current();

    QBuffer output;
    output.open(QIODevice::WriteOnly);
    const MapFileResult written = WriteMap(output);
    if (!written.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(written.error));
        fail("a map that was read cannot be saved");
    }
    const MapFileResult again = readInto(output.data());
    if (!again.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(again.error));
        fail("a saved map cannot be read");
    }
    compare(saved(first), current());
    return 0;
}
