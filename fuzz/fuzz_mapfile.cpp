// Feeds arbitrary bytes to the map reader as the content of a ".cms" file.
// Every input that reads completely must survive a save and a second read:
// the map that comes back is the one first read, except for the CR and LF
// characters that the writer drops from texts.

#include "mapstate.h"

#include "map/mapread.h"
#include "map/mapwrite.h"
#include "map/mapmodel.h"

#include <QBuffer>

#include <cstdint>
#include <cstdio>

namespace {

MapResult readInto(QByteArray content, TileMap &map)
{
    map = TileMap();
    QBuffer buffer(&content);
    buffer.open(QIODevice::ReadOnly);
    return ReadMap(buffer, map);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TileMap first;
    if (!readInto(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)), first).ok())
        return 0;

    QBuffer output;
    output.open(QIODevice::WriteOnly);
    const MapResult written = WriteMap(output, first);
    if (!written.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(written.reason));
        fail("a map that was read cannot be saved");
    }
    TileMap second;
    const MapResult again = readInto(output.data(), second);
    if (!again.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(again.reason));
        fail("a saved map cannot be read");
    }
    compare(saved(first), second);
    return 0;
}
