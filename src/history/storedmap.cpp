#include "storedmap.h"

#include <QDataStream>
#include <QIODevice>

namespace {

// Fixed, so that a store written by one Qt reads the same in a later one.
constexpr QDataStream::Version StreamVersion = QDataStream::Qt_6_0;

} // namespace

QByteArray StoredMap(const TileMap &map)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(StreamVersion);
    out << map.name;
    for (const MapCell &cell : map.cells)
        out << cell.FXType << cell.Walkable << cell.Layer << cell.Event;
    // The fastest level: the store writes on every step, and most of a
    // state's bytes are the text of names and events, which any level shrinks.
    return qCompress(bytes, 1);
}

std::optional<TileMap> MapFromStored(const QByteArray &stored)
{
    const QByteArray bytes = qUncompress(stored);
    QDataStream in(bytes);
    in.setVersion(StreamVersion);
    TileMap map;
    in >> map.name;
    for (MapCell &cell : map.cells)
        in >> cell.FXType >> cell.Walkable >> cell.Layer >> cell.Event;
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return std::nullopt;
    return map;
}

void ShareTexts(TileMap &map, const TileMap &like)
{
    if (map.name == like.name)
        map.name = like.name;
    for (qsizetype i = 0; i < CellCount; ++i) {
        if (map.cells[i].Event == like.cells[i].Event)
            map.cells[i].Event = like.cells[i].Event;
    }
}
