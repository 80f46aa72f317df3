#include "mapwrite.h"

#include "mapsize.h"
#include "maptext.h"
#include "wholefile.h"

#include <QIODevice>

namespace {

const char LineEnd[] = "\r\n";

// The whole file in memory, so that a text the file cannot hold is found
// before anything is written.
MapResult encodeMap(const TileMap &map, QByteArray &content)
{
    const qint64 size = MapFileSize(map);
    if (size > LargestMapFile)
        return MapFailed(MapFailure::Unstorable, MapTooLargeReason(size), 0);
    const auto name = MapFileBytes(map.name);
    if (!name)
        return MapFailed(MapFailure::Unstorable, QStringLiteral("The map name holds a character that a map file cannot store."), 0);
    content = *name + LineEnd;
    content.reserve(size);

    for (qint16 i = 0; i < CellCount; ++i) {
        const MapCell &cell = map.cells[i];
        // Most cells have no event: no encoder is made for them.
        const bool hasEvent = !cell.Event.isEmpty();
        const auto event = hasEvent ? MapFileBytes(cell.Event) : QByteArray();
        if (!event) {
            MapResult result = MapFailed(MapFailure::Unstorable,
                QStringLiteral("The event of cell %1 holds a character that a map file cannot store.").arg(i), 0);
            result.cell = TilePosition(i);
            return result;
        }
        // An event of line breaks alone stays an event, if an empty one, as
        // the file's size counts it.
        AppendCellLine(content, {cell.Walkable, cell.FXType, cell.Layer, *event, hasEvent});
    }
    return {};
}

bool writeAll(QIODevice &device, const QByteArray &content)
{
    return device.write(content) == content.size();
}

} // namespace

void AppendCellLine(QByteArray &content, const MapFileCell &cell)
{
    content += QByteArray::number(cell.FXType) + ':' + QByteArray::number(cell.Walkable) + ':'
               + QByteArray::number(cell.Layer);
    if (cell.hasEvent)
        content.append(',').append(cell.Event);
    content += LineEnd;
}

MapResult WriteMap(QIODevice &device, const TileMap &map)
{
    QByteArray content;
    MapResult result = encodeMap(map, content);
    if (result.ok() && !writeAll(device, content)) {
        result.failure = MapFailure::Unwritable;
        result.fileReason = device.errorString();
    }
    return result;
}

MapResult WriteMapFile(const QString &Filename, const TileMap &map)
{
    QByteArray content;
    MapResult result = encodeMap(map, content);
    result.file = Filename;
    if (!result.ok())
        return result;
    result.fileReason = SaveWhole(Filename, content);
    if (!result.fileReason.isEmpty())
        result.failure = MapFailure::Unwritable;
    return result;
}
