// Feeds arbitrary bytes to the Tiled importer, as JSON when they start with
// "{" (after blanks) and as TMX otherwise, with an external tileset file
// after a line "#tileset" (importinput.h). Every input it takes must be one
// that a map file can store (its texts fit Windows-1252), and must survive
// an export to either format and a second import unchanged.

#include "importinput.h"
#include "mapstate.h"

#include "map/mapwrite.h"
#include "map/mapmodel.h"
#include "tiled/tiledfile.h"

#include <QBuffer>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// What the import command would write next.
bool storable(const TileMap &map)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    return WriteMap(buffer, map).ok();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray content(reinterpret_cast<const char *>(data), qsizetype(size));
    TileMap first;
    if (!ImportInputMap(SplitImportInput(content), first).ok())
        return 0;
    if (!storable(first)) {
        std::fprintf(stderr, "an imported map cannot be stored\n");
        std::abort();
    }
    for (TiledFormat format : {TiledFormat::Tmx, TiledFormat::Tmj}) {
        TileMap again;
        const QString error = ImportTiled(ExportTiled(format, first, QStringLiteral("tiles.png")), format, again).reason;
        if (!error.isEmpty()) {
            std::fprintf(stderr, "an exported map cannot be imported: %s\n", qPrintable(error));
            std::abort();
        }
        compare(first, again);
    }
    return 0;
}
