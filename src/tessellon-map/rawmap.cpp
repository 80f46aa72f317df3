#include "rawmap.h"

#include "map/mapfile.h"
#include "map/plainfile.h"

#include <cstring>

QByteArrayView RawMap::afterCells() const
{
    return QByteArrayView(content).sliced(lineStarts.value(CellCount + 1, content.size()));
}

QByteArrayView RawMap::line(qsizetype n) const
{
    const qsizetype start = lineStarts.value(n - 1, content.size());
    return QByteArrayView(content).sliced(start, lineStarts.value(n, content.size()) - start);
}

const QString NoMapFile = QStringLiteral("/dev/null");

MapResult RawMapFromBytes(const QByteArray &content, RawMap &raw)
{
    raw = RawMap();
    raw.content = content;
    // The name, the cells and the start of whatever follows them.
    raw.lineStarts.reserve(CellCount + 2);
    for (qsizetype start = 0; start < content.size() && raw.lineStarts.size() < CellCount + 2;) {
        raw.lineStarts.append(start);
        const void *end = std::memchr(content.constData() + start, '\n', content.size() - start);
        start = end ? static_cast<const char *>(end) - content.constData() + 1 : content.size();
    }
    return ReadMapBytes(content, raw.map);
}

MapResult ReadBoundedFile(const QString &fileName, QByteArray &content)
{
    MapResult result;
    result.file = fileName;
    content.clear();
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
    content = std::move(read.content);
    return result;
}

bool IsNoMap(const QString &fileName, const QByteArray &content)
{
    return fileName == NoMapFile || content.isEmpty();
}
