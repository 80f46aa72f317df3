#pragma once

#include "mapresult.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>

class QFile;

// A plain file read whole, up to a bound that its reader sets: a map, a
// Tiled map or a tileset is never more than a few megabytes, and a file far
// larger is refused before it takes the memory.

struct PlainFile
{
    // The bytes of the file, when it was read whole within the bound.
    QByteArray content;
    // Why the file cannot be opened or read (OpenPlainFile), or nothing.
    QString unreadable;
    // The file is longer than the bound: already when it was opened, or
    // only by the end of reading, when it grew meanwhile. A pipe tells its
    // length only by the end of reading, and never grows.
    bool tooLarge = false;
    bool grewWhileRead = false;

    bool ok() const { return unreadable.isEmpty() && !tooLarge; }
};

// Which files a reader takes. The editor, Tiled maps and tilesets take plain
// files alone; the tool's diff and textconv take pipes too, as a shell hands
// them over (<(git show HEAD:map.cms), standard input). A folder, a device
// or a socket is never read: a line of it might never end.
enum class FileKinds { Plain, PlainOrPipe };

struct FileReading
{
    qint64 bound = 0;
    FileKinds kinds = FileKinds::Plain;
    // When set, a file past the bound is read to its end all the same, and
    // its bytes, from the first, are handed to it a block at a time and not
    // kept: memory stays within the bound whatever the file's length. A
    // pipe, which may never end, is not: nothing is handed on.
    std::function<void(QByteArrayView)> pastBound;
};

// Opens file for reading when it is a plain file; a folder, a device or a
// pipe is refused, since a line of it might never end. Returns why the file
// cannot be read, or nothing.
QString OpenPlainFile(QFile &file);

// Reads fileName, a plain file (not a folder, a device or a pipe), of at most
// bound bytes.
PlainFile ReadPlainFile(const QString &fileName, qint64 bound);

// Reads fileName as reading says.
PlainFile ReadPlainFile(const QString &fileName, const FileReading &reading);

// Reads file, already open for reading (standard input), as ReadPlainFile
// reads a file it opens, from where file stands.
PlainFile ReadOpenFile(QFile &file, const FileReading &reading);

// How reading fileName within bound went, in a map's result: Unreadable
// with the system's words, or BadFile for a file past the bound.
MapResult PlainFileResult(const QString &fileName, const PlainFile &read, qint64 bound);
