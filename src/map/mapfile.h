#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

class QFile;
class QIODevice;

// The ".cms" map file: the map name on line 1, then one line per cell,
// "FXType:Walkable:Layer" with ",Event" behind it when the cell has an event.
// Text is Windows-1252, lines end in CR LF.

// The most bytes a map file's 289 lines may take, far above any real map
// (288 events of 200,000 characters each), and the most of a Tiled file
// read. Nothing past it is read.
constexpr qint64 LargestMapText = 64 * 1024 * 1024;

// Shown for a file the reader cannot take; other failures add one line saying why.
extern const QString UnsupportedFileMessage;

// The outcome of reading or writing a map. cellsRead counts the cells a read
// stored before it stopped; line is the line of the file a failed read stopped
// at (0 when the file could not be opened).
struct MapFileResult
{
    QString error;
    qint16 cellsRead = 0;
    int line = 0;
    bool ok() const { return error.isEmpty(); }
};

using CellReadHandler = std::function<void(qint16 index)>;

// What a name or an event text becomes in a file: line breaks would split
// it over two lines, so every CR and LF is dropped.
QString withoutLineBreaks(QString text);

// Writes Map and MapName to an open device.
MapFileResult WriteMap(QIODevice &device);

// Reads MapName and Map, which the caller has reset, from an open device and
// calls cellRead with each cell's index as soon as that cell is stored. Stops
// at the first line it cannot take, keeping the cells read before it.
MapFileResult ReadMap(QIODevice &device, const CellReadHandler &cellRead);

// Writes Map and MapName to Filename with SaveWhole: the file is replaced
// whole, or on failure stays as it was.
MapFileResult WriteMapFile(const QString &Filename);

// Opens file for reading when it is a plain file; a folder, a device or a pipe
// is refused, since a line of it might never end. Returns the reason, as a
// sentence, when the file cannot be read.
QString OpenPlainFile(QFile &file);

// ReadMap from the file Filename.
MapFileResult ReadMapFile(const QString &Filename, const CellReadHandler &cellRead);
