#pragma once

#include "map/mapmodel.h"
#include "map/mapresult.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

// A map file as diff and merge read it: the map as the editor reads it, and
// the bytes of every line with its line end, so that a merge can keep the
// lines it does not change exactly as they were.

struct RawMap
{
    TileMap map;
    QByteArray content;
    // Where line n + 1 of the file starts in content, up to the line after
    // the last cell.
    QList<qsizetype> lineStarts;

    // The bytes of line n of the file, from 1, its line end included;
    // empty for a line the file does not reach. Views into content.
    QByteArrayView line(qsizetype n) const;
    QByteArrayView nameLine() const { return line(1); }
    QByteArrayView cellLine(qint16 cell) const { return line(cell + 2); }
    // Whatever follows the last cell's line.
    QByteArrayView afterCells() const;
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
