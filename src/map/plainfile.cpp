#include "plainfile.h"

#include "mapfile.h"

#include <QFile>

#include <algorithm>

PlainFile ReadPlainFile(const QString &fileName, qint64 bound)
{
    PlainFile read;
    QFile file(fileName);
    read.unreadable = OpenPlainFile(file);
    if (!read.unreadable.isEmpty())
        return read;
    const qint64 openedSize = file.size();
    if (openedSize > bound) {
        read.tooLarge = true;
        return read;
    }
    // Straight into one buffer of the size said at the open, one byte past
    // the bound at most: that size may be out of date (the buffer then
    // grows), and a buffer of the whole bound would take its memory at once.
    // QFile reads a plain file until it has the bytes asked for or the file
    // ends, so a shorter read is the end: no read more to find it.
    qint64 size = 0;
    read.content.resize(std::min(openedSize, bound) + 1);
    while (size <= bound) {
        const qint64 wanted = read.content.size() - size;
        const qint64 got = file.read(read.content.data() + size, wanted);
        size += std::max<qint64>(got, 0);
        if (got < wanted)
            break;
        if (size <= bound)
            read.content.resize(std::min(2 * size, bound + 1));
    }
    read.content.truncate(size);
    if (file.error() != QFileDevice::NoError) {
        read.unreadable = file.errorString();
        read.content.clear();
    } else if (read.content.size() > bound) {
        read.tooLarge = read.grewWhileRead = true;
        read.content.clear();
    }
    return read;
}
