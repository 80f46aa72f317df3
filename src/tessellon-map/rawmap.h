#pragma once

#include "map/mapmodel.h"
#include "map/mapresult.h"

#include <QByteArray>
#include <QList>
#include <QString>

// A map file as diff and merge read it: the map as the editor reads it, and
// the bytes of every line with its line end, so that a merge can keep the
// lines it does not change exactly as they were.

struct RawMap
{
    TileMap map;
    // Line n of the file is lines[n - 1]: the name, then cell n - 2.
    QList<QByteArray> lines;

    // The bytes of the name line and of cell's line, line ends included.
    QByteArray nameLine() const { return lines.value(0); }
    QByteArray cellLine(qint16 cell) const { return lines.value(cell + 1); }
    // Whatever follows the last cell's line.
    QByteArray afterCells() const;
};

// Reads content into raw; the result says why it is not a map.
MapResult RawMapFromBytes(const QByteArray &content, RawMap &raw);

// git's name for the side of a diff or merge that has no file.
extern const QString NoMapFile;

// The bytes of fileName, up to LargestMapFile; a larger file, a folder, a
// device or a file that cannot be read is a failure. NoMapFile reads as
// empty.
MapResult ReadBoundedFile(const QString &fileName, QByteArray &content);

// A file that stands for no map at all: /dev/null, or an empty file, as git
// passes for a map that one side of a diff or merge does not have.
bool IsNoMap(const QString &fileName, const QByteArray &content);
