#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

// The ".cms" map file: the map name on line 1, then one line per cell,
// "FXType:Walkable:Layer" with ",Event" behind it when the cell has an event.
// Text is Windows-1252, lines end in CR LF.

// Shown for a file the reader cannot take; other failures add one line saying why.
extern const QString UnsupportedFileMessage;

struct SaveResult
{
    bool ok = true;
    QString error;
};

// Writes Map and MapName to Filename. An existing file is replaced only once
// the whole new content is written; on failure it stays as it was.
SaveResult WriteMapFile(const QString &Filename);

struct LoadResult
{
    qint16 cellsRead = 0;
    QString error;
    bool ok() const { return error.isEmpty(); }
};

// Reads Filename into MapName and Map, which the caller has reset, and calls
// cellRead with each cell's index as soon as that cell is stored. Stops at the
// first line it cannot take, keeping the cells read before it.
LoadResult ReadMapFile(const QString &Filename, const std::function<void(qint16 index)> &cellRead);
