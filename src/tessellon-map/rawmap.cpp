#include "rawmap.h"

#include "map/mapfile.h"

#include <QBuffer>
#include <QFile>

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
    QFile file(fileName);
    result.fileReason = OpenPlainFile(file);
    if (!result.fileReason.isEmpty()) {
        result.failure = MapFailure::Unreadable;
        return result;
    }
    // In blocks: one read of the whole bound would first allocate all of it.
    constexpr qint64 BlockSize = 64 * 1024;
    for (QByteArray block; content.size() <= LargestMapFile && !(block = file.read(BlockSize)).isEmpty();)
        content += block;
    if (file.error() != QFileDevice::NoError) {
        result.failure = MapFailure::Unreadable;
        result.fileReason = file.errorString();
    } else if (content.size() > LargestMapFile) {
        result.failure = MapFailure::BadFile;
        result.reason = QStringLiteral("The file is longer than %1 MiB, far more than a map holds.")
                            .arg(LargestMapFile / (1024 * 1024));
        content.clear();
    }
    return result;
}

bool IsNoMap(const QString &fileName, const QByteArray &content)
{
    return fileName == NoMapFile || content.isEmpty();
}
