/*
 * Builds a map file's bytes line by line, the name first and then the cells in order. For each
 * line it first looks for a side whose line reads as the same value and copies those bytes;
 * failing that, it encodes the value from the map. The result is read back and compared with the
 * map before it is returned, and a failure on the way returns an error with no content.
 */
#include "composedmap.h"

#include "cellnames.h"

#include "map/mapread.h"
#include "map/mapsize.h"
#include "map/maptext.h"
#include "map/mapwrite.h"

#include <optional>

namespace {

const QByteArray LineEnd = "\r\n";

// The side's line as it is, given a line end when it lacks one (a side's
// last line may).
void appendSideLine(QByteArray &content, QByteArrayView line)
{
    // The test is for a line feed alone, so a line that ends without a carriage return keeps its
    // own ending. A line with no end would run into the next one.
    content += line;
    if (!line.endsWith('\n'))
        content += LineEnd;
}

// The line of a side whose cell the map holds; empty for none.
QByteArrayView sideCellLine(const QList<const RawMap *> &sides, const TileMap &map, qint16 cell)
{
    for (const RawMap *side : sides) {
        // A side with no line for this cell is passed over before its fields are read.
        if (!side || side->cellLine(cell).isEmpty())
            continue;
        // The comparison is by value, not bytes: two sides may spell the same cell differently,
        // and the first in the list wins.
        MapCell read;
        ApplyMapFileCell(side->fields.cells[cell], read);
        if (read == map.cells[cell])
            return side->cellLine(cell);
    }
    return {};
}

QByteArrayView sideNameLine(const QList<const RawMap *> &sides, const TileMap &map)
{
    for (const RawMap *side : sides)
        if (side && side->fields.name && MapFileText(side->name()) == map.name)
            return side->nameLine();
    return {};
}

} // namespace

ComposedMap ComposeMap(const TileMap &map, const QList<const RawMap *> &sides)
{
    ComposedMap composed;
    if (const QByteArrayView line = sideNameLine(sides, map); !line.isEmpty()) {
        appendSideLine(composed.content, line);
    } else if (const std::optional<QByteArray> name = MapFileBytes(map.name)) {
        composed.content += *name + LineEnd;
    } else {
        // Reached only when no side supplied the line and the name cannot be encoded.
        return {{}, QStringLiteral("The name holds a character that a map file cannot hold.")};
    }
    // Stops soon after the bound is passed instead of building the rest; the check after the loop
    // reports it. A file of exactly LargestMapFile bytes passes both tests.
    for (qint16 i = 0; i < CellCount && composed.content.size() <= LargestMapFile; ++i) {
        if (const QByteArrayView line = sideCellLine(sides, map, i); !line.isEmpty()) {
            appendSideLine(composed.content, line);
            continue;
        }
        const MapCell &cell = map.cells[i];
        const std::optional<QByteArray> event = MapFileBytes(cell.Event);
        if (!event)
            return {{}, CellLabel(i) + QStringLiteral(": the event holds a character that a map file cannot hold.")};
        AppendCellLine(composed.content, {cell.Walkable, cell.FXType, cell.Layer, *event, !event->isEmpty()});
    }
    if (composed.content.size() > LargestMapFile)
        return {{}, QStringLiteral("The map would be longer than %1 MiB, far more than a map holds.")
                        .arg(LargestMapFile / (1024 * 1024))};
    // Checks the copied and the written lines together, as a reader will meet them.
    TileMap readBack;
    if (!ReadMapBytes(composed.content, readBack).ok() || readBack != map)
        return {{}, QStringLiteral("The map does not read back as itself.")};
    return composed;
}
