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
    if (file.size() > bound) {
        read.tooLarge = true;
        return read;
    }
    // In blocks, one past the bound at most: the size said at the open may
    // be out of date, and one read of the whole bound would first allocate
    // all of it.
    constexpr qint64 BlockSize = 64 * 1024;
    read.content.reserve(std::min(file.size(), bound) + 1);
    for (QByteArray block; read.content.size() <= bound && !(block = file.read(BlockSize)).isEmpty();)
        read.content += block;
    if (file.error() != QFileDevice::NoError) {
        read.unreadable = file.errorString();
        read.content.clear();
    } else if (read.content.size() > bound) {
        read.tooLarge = read.grewWhileRead = true;
        read.content.clear();
    }
    return read;
}
