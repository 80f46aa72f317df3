#pragma once

// Map files for the tessellon-map tests: random ones over everything the
// map reader accepts, and reading and saving through the map library.

#include "map/mapread.h"
#include "map/mapwrite.h"
#include "map/mapmodel.h"

#include <QBuffer>
#include <QFile>
#include <QRandomGenerator>

// A text of random Windows-1252 bytes without line breaks; with lone CRs
// when allowed, which the reader keeps inside a line.
inline QByteArray randomText(QRandomGenerator &random, int shortest, int longest, bool loneCr)
{
    QByteArray text;
    const int length = random.bounded(shortest, longest + 1);
    while (text.size() < length) {
        const char c = char(random.bounded(256));
        if (c != '\n' && (c != '\r' || loneCr))
            text += c;
    }
    return text;
}

// One cell line the reader accepts: any 16-bit walkable flag, any layer
// without an event and a digit in front of one.
inline QByteArray randomCellLine(QRandomGenerator &random, bool loneCr)
{
    static const int types[] = {0, 1, 2, 3, 5};
    const int type = types[random.bounded(5)];
    const int walkable = random.bounded(4) == 0 ? random.bounded(-32768, 32768) : random.bounded(2);
    QByteArray line = QByteArray::number(type) + ':' + QByteArray::number(walkable) + ':';
    if (random.bounded(3) == 0)
        return line + QByteArray::number(random.bounded(10)) + ',' + randomText(random, 1, 40, loneCr);
    const int layer = random.bounded(4) == 0 ? random.bounded(-32768, 32768) : random.bounded(1, 10);
    return line + QByteArray::number(layer);
}

inline QByteArray randomMapFile(QRandomGenerator &random, bool loneCr)
{
    QByteArray content = randomText(random, 0, 30, loneCr) + "\r\n";
    for (int i = 0; i < CellCount; ++i)
        content += randomCellLine(random, loneCr) + "\r\n";
    return content;
}

// Reads content into map, reset first.
inline MapResult readMap(QByteArray content, TileMap &map)
{
    map = TileMap();
    QBuffer buffer(&content);
    buffer.open(QIODevice::ReadOnly);
    return ReadMap(buffer, map);
}

// map as the editor saves it.
inline QByteArray savedMap(const TileMap &map)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    WriteMap(buffer, map);
    return buffer.data();
}

// The bytes of a file, or none when it cannot be read.
inline QByteArray fileContent(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}
