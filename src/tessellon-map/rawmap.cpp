#include "rawmap.h"

#include "map/mapfile.h"
#include "map/plainfile.h"

#include <QBuffer>

QByteArray RawMap::afterCells() const
{
    QByteArray rest;
    for (qsizetype i = CellCount + 1; i < lines.size(); ++i)
        rest += lines[i];
    return rest;
}

const QString NoMapFile = QStringLiteral("/dev/null");

MapResult RawMapFromBytes(const QByteArray &content, RawMap &raw)
{
    raw = RawMap();
    qsizetype start = 0;
    while (start < content.size()) {
        const qsizetype end = content.indexOf('\n', start);
        const qsizetype next = end < 0 ? content.size() : end + 1;
        raw.lines.append(content.sliced(start, next - start));
        start = next;
    }
    QByteArray copy = content;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return ReadMap(buffer, raw.map);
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
