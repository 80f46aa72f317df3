#include "diffcommand.h"

#include "mapdiff.h"
#include "rawmap.h"
#include "toolio.h"

#include <optional>

namespace {

constexpr int Trouble = 2;

// The map of fileName, or nothing for a map that does not exist; a file
// that exists and is no map adds its line to errors.
std::optional<TileMap> readSide(const QString &fileName, QStringList &errors)
{
    QByteArray content;
    MapResult read = ReadBoundedFile(fileName, content);
    if (read.ok() && IsNoMap(fileName, content))
        return std::nullopt;
    RawMap raw;
    if (read.ok())
        read = RawMapFromBytes(content, raw);
    read.file = fileName;
    if (!read.ok())
        errors.append(ToolLine(read));
    return raw.map;
}

} // namespace

int DiffCommand(const QString &before, const QString &after, DiffFormat format, const QString &picture)
{
    QStringList errors;
    const std::optional<TileMap> old = readSide(before, errors);
    const std::optional<TileMap> now = readSide(after, errors);
    for (const QString &error : errors)
        Complain(error);
    if (!errors.isEmpty())
        return Trouble;
    Q_UNUSED(picture);
    const TileMap *oldMap = old ? &*old : nullptr;
    const TileMap *newMap = now ? &*now : nullptr;
    const MapDiff diff = CompareMaps(oldMap, newMap);
    const QByteArray text = format == DiffFormat::Json ? DiffJson(diff, oldMap, newMap)
                                                       : DiffWords(diff, oldMap, newMap).toUtf8();
    if (const QString failed = Deliver(StandardOutput, text); !failed.isEmpty()) {
        Complain(failed);
        return Trouble;
    }
    return diff.empty() ? 0 : 1;
}
