#pragma once

#include "mapmodel.h"
#include "mapresult.h"

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <array>
#include <optional>

class QFile;
class QIODevice;

// The ".cms" map file: the map name on line 1, then one line per cell,
// "FXType:Walkable:Layer" with ",Event" behind it when the cell has an event.
// Text is Windows-1252, lines end in CR LF.

// The most bytes a map's file, its 289 lines as WriteMap writes them, may
// take: far above any real map (288 events of 29,000 characters each), and
// low enough that the largest map, its texts grown six times by the escapes
// of XML and JSON, still goes to Tiled and back. The reader reads nothing
// past it.
constexpr qint64 LargestMapFile = 8 * 1024 * 1024;

// What a name or an event text becomes in a file: line breaks would split
// it over two lines, so every CR and LF is dropped.
QString withoutLineBreaks(QString text);

// The bytes map's file takes as WriteMap writes it, counted rather than
// encoded: one byte a character of its texts.
qint64 MapFileSize(const TileMap &map);

// MapFileSize of map with the event of cell i, or the name, replaced: what
// storing a text would make of the file, asked before the text is stored.
qint64 MapFileSizeWithEvent(const TileMap &map, qint16 i, QStringView event);
qint64 MapFileSizeWithName(const TileMap &map, QStringView name);

// Why a map whose file would take size bytes cannot be saved, naming the
// bound.
QString MapTooLargeReason(qint64 size);

// Writes map to an open device. A map whose file would take more than
// LargestMapFile is refused, and nothing is written.
MapResult WriteMap(QIODevice &device, const TileMap &map);

// Reads a map from an open device into map: the name from line 1, then the
// cells in order, each line's fields over the cell's (a cell without an
// event keeps the one it had, so the caller passes a reset map). Stops at
// the first line it cannot take, keeping the name and the cells read before
// it; cellsRead tells how many. A file longer than LargestMapFile is refused
// whole: map stays as it was, and no cell is read.
MapResult ReadMap(QIODevice &device, TileMap &map);

// ReadMap from a file's bytes, already in memory.
MapResult ReadMapBytes(QByteArrayView content, TileMap &map);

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

// The text that bytes of a name or an event stand for: Windows-1252, with
// the five bytes it leaves undefined read as the control characters of
// their numbers. Each byte gives a character of its own, so that equal
// texts have equal bytes.
QString MapFileText(QByteArrayView bytes);

// Writes map to Filename with SaveWhole: the file is replaced whole, or on
// failure stays as it was.
MapResult WriteMapFile(const QString &Filename, const TileMap &map);

// Opens file for reading when it is a plain file; a folder, a device or a pipe
// is refused, since a line of it might never end. Returns why the file cannot
// be read, or nothing.
QString OpenPlainFile(QFile &file);

// ReadMap from the file Filename.
MapResult ReadMapFile(const QString &Filename, TileMap &map);
