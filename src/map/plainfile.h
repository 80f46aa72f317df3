#pragma once

#include <QByteArray>
#include <QString>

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
    // only by the end of reading, when it grew meanwhile.
    bool tooLarge = false;
    bool grewWhileRead = false;

    bool ok() const { return unreadable.isEmpty() && !tooLarge; }
};

// Reads fileName, a plain file (not a folder, a device or a pipe), of at most
// bound bytes.
PlainFile ReadPlainFile(const QString &fileName, qint64 bound);
