#pragma once

#include "mapmodel.h"

#include <QString>
#include <QStringList>

#include <optional>

// What reading or writing a map came to, as data: the editor's message box
// and the tool's "FILE:LINE: reason" lines put it into words of their own.

enum class MapFailure {
    None,
    ShortLine,  // a cell line with fewer than three fields; the line says where
    BadLine,    // a line holds what a map cannot: the reason, the line
    BadFile,    // the file as a whole: empty, cut short, too large, no map at all
    Unreadable, // the file could not be opened or read: fileReason
    Unstorable, // a text of the map that a map file cannot hold: the reason, the cell
    Unwritable, // the file could not be written: fileReason
};

struct MapResult
{
    MapFailure failure = MapFailure::None;
    // Why, in the program's words, without the file or the line.
    QString reason;
    // Why the file itself could not be read or written: the system's words
    // for a failed system call, or what kind of thing it is when no file.
    QString fileReason;
    QString file;
    // The line of the file the failure is about, or 0.
    int line = 0;
    std::optional<CellPosition> cell;
    // What a read that succeeded filled in by itself.
    QStringList notes;
    // How many cells, from the first, a read stored before it stopped.
    qint16 cellsRead = 0;

    bool ok() const { return failure == MapFailure::None; }
};

// A result that failed for reason, about line (0 for none).
inline MapResult MapFailed(MapFailure failure, const QString &reason, int line)
{
    MapResult result;
    result.failure = failure;
    result.reason = reason;
    result.line = line;
    return result;
}
