/*
 * Loads map files for diff and merge and gives access to their raw bytes. ReadBoundedFile fetches
 * the content, IsNoMap tells whether it stands for a missing map, and RawMapFromBytes parses the
 * rest.
 */
#include "rawmap.h"

#include "map/mapfile.h"
#include "map/plainfile.h"

QByteArrayView RawMap::afterCells() const
{
    const QByteArrayView last = cellLine(CellCount - 1);
    if (last.isEmpty())
        return {};
    // The cell's line is a view into content, so the distance from content's start to its end is
    // the offset where the remainder begins.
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
    return ReadMapFields(raw.content, raw.fields);
}

MapResult ReadBoundedFile(const QString &fileName, QByteArray &content)
{
    MapResult result;
    result.file = fileName;
    content.clear();
    // Not a failure: the content stays empty, which IsNoMap recognises.
    if (fileName == NoMapFile)
        return result;
    PlainFile read = ReadPlainFile(fileName, LargestMapFile);
    if (!read.unreadable.isEmpty()) {
        result.failure = MapFailure::Unreadable;
        result.fileReason = read.unreadable;
    } else if (read.tooLarge) {
        result.failure = MapFailure::BadFile;
        result.reason = QStringLiteral("The file is longer than %1 MiB, far more than a map holds.")
                            .arg(LargestMapFile / (1024 * 1024));
    }
    // Runs after a failure too, so callers must check the result before using content.
    content = std::move(read.content);
    return result;
}

bool IsNoMap(const QString &fileName, const QByteArray &content)
{
    return fileName == NoMapFile || content.isEmpty();
}
