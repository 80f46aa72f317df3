#include "diffcommand.h"

#include "changepicture.h"
#include "complain.h"
#include "mapdiff.h"
#include "output.h"
#include "rawmap.h"
#include "toolline.h"

#include "map/mapfile.h"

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
    TileMap map;
    if (read.ok())
        read = ReadMapBytes(content, map);
    read.file = fileName;
    if (!read.ok())
        errors.append(ToolLine(read));
    return map;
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
    const TileMap *oldMap = old ? &*old : nullptr;
    const TileMap *newMap = now ? &*now : nullptr;
    const MapDiff diff = CompareMaps(oldMap, newMap);
    QString failed;
    if (!picture.isEmpty()) {
        const QString legend = diff.cells.size() == 1 ? QStringLiteral("1 cell changed")
                                                      : QStringLiteral("%1 cells changed").arg(diff.cells.size());
        failed = Deliver(picture, PngBytes(ChangePicture({{QStringLiteral("old: ") + before, oldMap},
                                                          {QStringLiteral("new: ") + after, newMap}},
                                                         diff.cells, legend)));
    }
    // A picture on standard output leaves no room for the words.
    if (failed.isEmpty() && picture != StandardOutput)
        failed = Deliver(StandardOutput, format == DiffFormat::Json ? DiffJson(diff, oldMap, newMap)
                                                                    : DiffWords(diff, oldMap, newMap).toUtf8());
    if (!failed.isEmpty()) {
        Complain(failed);
        return Trouble;
    }
    return diff.empty() ? 0 : 1;
}
