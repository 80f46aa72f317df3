/*
 * Reads map files, pipes and standard input within a size bound, and splits the bytes into fields
 * that are views of them. ReadSide ties the steps together: it picks the reader by the kinds of
 * file allowed, sets aside a side that has no map, and parses the rest. The name /dev/null is
 * answered without opening anything.
 */
#include "rawmap.h"

#include "map/mapread.h"
#include "map/mapsize.h"
#include "map/plainfile.h"

#include <QFile>

#include <unistd.h>

QByteArrayView RawMap::afterCells() const
{
    const QByteArrayView last = cellLine(CellCount - 1);
    if (last.isEmpty())
        return {};
    // The last cell's view points into content, so its end less content's start is the offset of
    // the remainder.
    return QByteArrayView(content).sliced(last.end() - content.cbegin());
}

TileMap RawMap::map() const
{
    TileMap map;
    ReadMapBytes(content, map);
    return map;
}

bool SameCell(const MapFileCell &a, const MapFileCell &b)
{
    return a.FXType == b.FXType && a.Walkable == b.Walkable && a.Layer == b.Layer && a.Event == b.Event;
}

const QString NoMapFile = QStringLiteral("/dev/null");

MapResult RawMapFromBytes(const QByteArray &content, RawMap &raw)
{
    raw.content = content;
    // Parsing raw.content, not the parameter, ties the views to the array that raw itself keeps
    // alive.
    return ReadMapFields(raw.content, raw.fields);
}

const QString StandardInput = QStringLiteral("-");

namespace {

// The result of reading fileName, its bytes moved into content.
MapResult resultOf(const QString &fileName, PlainFile &&read, QByteArray &content)
{
    // The result is made while read still holds its bytes; the move comes after.
    const MapResult result = PlainFileResult(fileName, read, LargestMapFile);
    content = std::move(read.content);
    return result;
}

PlainFile readStandardInput(const FileReading &reading)
{
    QFile input;
    // Standard input belongs to the process: DontCloseHandle leaves it open when input goes out of
    // scope.
    if (!input.open(STDIN_FILENO, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle)) {
        PlainFile read;
        read.unreadable = input.errorString();
        return read;
    }
    return ReadOpenFile(input, reading);
}

} // namespace

MapResult ReadBoundedFile(const QString &fileName, QByteArray &content)
{
    content.clear();
    if (fileName == NoMapFile)
        return resultOf(fileName, {}, content);
    return resultOf(fileName, ReadPlainFile(fileName, LargestMapFile), content);
}

MapResult ReadMapInput(const QString &fileName, QByteArray &content,
                       const std::function<void(QByteArrayView)> &pastBound)
{
    const FileReading reading{LargestMapFile, FileKinds::PlainOrPipe, pastBound};
    content.clear();
    if (fileName == NoMapFile)
        return resultOf(fileName, {}, content);
    if (fileName == StandardInput)
        return resultOf(fileName, readStandardInput(reading), content);
    return resultOf(fileName, ReadPlainFile(fileName, reading), content);
}

bool IsNoMap(const QString &fileName, const QByteArray &content)
{
    return fileName == NoMapFile || content.isEmpty();
}

MapResult ReadSide(const QString &fileName, FileKinds kinds, bool mayBeNone, std::optional<RawMap> &side)
{
    QByteArray content;
    MapResult read = kinds == FileKinds::Plain ? ReadBoundedFile(fileName, content) : ReadMapInput(fileName, content);
    side.reset();
    if (read.ok() && mayBeNone && IsNoMap(fileName, content))
        return read;
    // side is filled even when the read failed, so an empty side with a good result means only
    // that there is no map.
    side.emplace();
    if (read.ok())
        read = RawMapFromBytes(content, *side);
    // RawMapFromBytes replaces the result and is given no file name, so the name is set last.
    read.file = fileName;
    return read;
}
