#include "mapsize.h"

namespace {

// The bytes a text takes in the file: Windows-1252 takes one byte a character,
// and the line breaks are dropped.
qint64 textSize(QStringView text)
{
    return text.size() - text.count(u'\r') - text.count(u'\n');
}

qint64 numberSize(qint16 number)
{
    qint64 size = number < 0 ? 2 : 1;
    for (int rest = qAbs(int(number)); rest >= 10; rest /= 10)
        ++size;
    return size;
}

// "FXType:Walkable:Layer", ",Event" for an event, and CR LF.
qint64 cellLineSize(const MapCell &cell, QStringView event)
{
    const qint64 fields = numberSize(cell.FXType) + 1 + numberSize(cell.Walkable) + 1 + numberSize(cell.Layer);
    return fields + (event.isEmpty() ? 0 : 1 + textSize(event)) + 2;
}

} // namespace

qint64 MapFileSize(const TileMap &map)
{
    return MapFileSizeWithName(map, map.name);
}

qint64 MapFileSizeWithEvent(const TileMap &map, qint16 i, QStringView event)
{
    const MapCell &cell = map.cells[i];
    return MapFileSize(map) - cellLineSize(cell, cell.Event) + cellLineSize(cell, event);
}

qint64 MapFileSizeWithName(const TileMap &map, QStringView name)
{
    qint64 size = textSize(name) + 2;
    for (const MapCell &cell : map.cells)
        size += cellLineSize(cell, cell.Event);
    return size;
}

QString MapTooLargeReason(qint64 size)
{
    return QStringLiteral("The map would take %1 bytes as a file, more than the %2 MiB (%3 bytes) that a map file "
                          "may take. Shorten its events or its name.")
        .arg(size)
        .arg(LargestMapFile / (1024 * 1024))
        .arg(LargestMapFile);
}
