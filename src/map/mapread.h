#pragma once

#include "mapmodel.h"
#include "mapresult.h"

#include <QByteArrayView>
#include <QString>

#include <array>
#include <optional>

class QIODevice;

// Reads the map file that mapwrite.h describes and writes, and tells where
// and why it stops.

// Reads a map from an open device into map: the name from line 1, then the
// cells in order, each line's fields over the cell's (a cell without an
// event keeps the one it had, so the caller passes a reset map). Stops at
// the first line it cannot take, keeping the name and the cells read before
// it; cellsRead tells how many. A file longer than LargestMapFile is refused
// whole: map stays as it was, and no cell is read.
MapResult ReadMap(QIODevice &device, TileMap &map);

// ReadMap from a file's bytes, already in memory.
MapResult ReadMapBytes(QByteArrayView content, TileMap &map);

// ReadMap from the file Filename, a plain file (plainfile.h).
MapResult ReadMapFile(const QString &Filename, TileMap &map);

// A cell's line as the file holds it, its event still bytes.
struct MapFileCell
{
    qint16 Walkable = 0;
    qint16 FXType = EmptyTile;
    qint16 Layer = 1;
    // The event's bytes, a view into the file's content; empty without one.
    // hasEvent tells an empty event (a line that ends in ",") from none:
    // only a line with an event, even an empty one, replaces the cell's.
    QByteArrayView Event;
    bool hasEvent = false;
};

// A map's fields as the file holds them, its texts left as bytes: for the
// commands that compare and show maps without making a text of every event.
struct MapFileFields
{
    // The name's bytes, a view into the content; nothing when line 1 was
    // not read.
    std::optional<QByteArrayView> name;
    std::array<MapFileCell, CellCount> cells;
    // The lines as far as they were read, each with its line end: line 1
    // first, then the cells'.
    std::array<QByteArrayView, CellCount + 1> lines;
};

// ReadMapBytes without making texts: the same result, and fields, passed
// as made, gets the name (unless line 1 could not be read) and the cells up
// to cellsRead. A file refused whole leaves fields as made. The views are
// valid as long as content's bytes.
MapResult ReadMapFields(QByteArrayView content, MapFileFields &fields);

// Sets cell to the fields read, as the reader does: its event only when
// the line has one.
void ApplyMapFileCell(const MapFileCell &read, MapCell &cell);
