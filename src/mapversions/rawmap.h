#pragma once

#include "map/mapread.h"
#include "map/mapmodel.h"
#include "map/mapresult.h"
#include "map/plainfile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <optional>

// A map file as diff and merge read it: the map's fields, and the bytes of
// every line with its line end, so that a merge can keep the lines it does
// not change exactly as they were.

struct RawMap
{
    QByteArray content;
    // Views into content, which is never changed: a copy of a RawMap shares
    // its bytes, and the views stay valid.
    MapFileFields fields;

    // The bytes of the name's line and of a cell's line, its line end
    // included; empty for a line the file does not reach.
    QByteArrayView nameLine() const { return fields.lines[0]; }
    // The name's bytes, its line end left off; empty for a file not read.
    QByteArrayView name() const { return fields.name.value_or(QByteArrayView()); }
    QByteArrayView cellLine(qint16 cell) const { return fields.lines[cell + 1]; }
    // Whatever follows the last cell's line.
    QByteArrayView afterCells() const;
    // The map as the editor reads it, for a picture.
    TileMap map() const;
};

// Whether two cells are the same to the editor, which reads a map into an
// empty one: a line without an event is a cell with an empty event. Events
// are compared as bytes: MapFileText gives each byte a character of its
// own, so that equal texts are equal bytes.
bool SameCell(const MapFileCell &a, const MapFileCell &b);

// Reads content into raw, passed as made (its fields are not made again:
// that took a third of the reading); the result says why it is not a map.
MapResult RawMapFromBytes(const QByteArray &content, RawMap &raw);

// git's name for the side of a diff or merge that has no file.
extern const QString NoMapFile;

// The bytes of fileName, up to LargestMapFile; a larger file, a folder, a
// device or a file that cannot be read is a failure. NoMapFile reads as
// empty.
MapResult ReadBoundedFile(const QString &fileName, QByteArray &content);

// The name that stands for standard input, as "-o -" for standard output.
extern const QString StandardInput;

// ReadBoundedFile for the commands that read what a shell hands them (diff,
// textconv): a pipe, such as <(git show HEAD~2:map.cms), and standard input
// for StandardInput are read as a plain file is, within the same bound. With
// pastBound, a file past the bound is read to its end through it
// (FileReading::pastBound).
MapResult ReadMapInput(const QString &fileName, QByteArray &content,
                       const std::function<void(QByteArrayView)> &pastBound = {});

// A file that stands for no map at all: /dev/null, or an empty file, as git
// passes for a map that one side of a diff or merge does not have.
bool IsNoMap(const QString &fileName, const QByteArray &content);

// Reads fileName as one side of a diff or a merge into side: nothing when
// it stands for no map and mayBeNone, else its map, as far as it reads.
// Returns how the read went, naming the file. Plain files alone for the
// merge, which git hands files; a pipe or standard input too for diff.
MapResult ReadSide(const QString &fileName, FileKinds kinds, bool mayBeNone, std::optional<RawMap> &side);
