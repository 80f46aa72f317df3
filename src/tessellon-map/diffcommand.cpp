#include "diffcommand.h"

#include "changepicture.h"
#include "complain.h"
#include "mapdiff.h"
#include "output.h"
#include "rawmap.h"
#include "toolline.h"


#include <optional>

namespace {

constexpr int Trouble = 2;

// The map of fileName, or nothing for a map that does not exist; a file
// that exists and is no map adds its line to errors.
std::optional<RawMap> readSide(const QString &fileName, QStringList &errors)
{
    QByteArray content;
    MapResult read = ReadMapInput(fileName, content);
    if (read.ok() && IsNoMap(fileName, content))
        return std::nullopt;
    RawMap map;
    if (read.ok())
        read = RawMapFromBytes(content, map);
    read.file = fileName;
    if (!read.ok())
        errors.append(ToolLine(read));
    return map;
}

// The map as the editor reads it, for the picture; null for no map.
std::optional<TileMap> pictured(const std::optional<RawMap> &side)
{
    return side ? std::optional(side->map()) : std::nullopt;
}

} // namespace

int DiffCommand(const QString &before, const QString &after, DiffFormat format, const QString &picture)
{
    QStringList errors;
    const std::optional<RawMap> old = readSide(before, errors);
    const std::optional<RawMap> now = readSide(after, errors);
    for (const QString &error : errors)
        Complain(error);
    if (!errors.isEmpty())
        return Trouble;
    const RawMap *oldMap = old ? &*old : nullptr;
    const RawMap *newMap = now ? &*now : nullptr;
    const MapDiff diff = CompareMaps(oldMap, newMap);
    QString failed;
    if (!picture.isEmpty()) {
        const QString legend = diff.cells.size() == 1 ? QStringLiteral("1 cell changed")
                                                      : QStringLiteral("%1 cells changed").arg(diff.cells.size());
        const std::optional<TileMap> oldPicture = pictured(old), newPicture = pictured(now);
        const QList<PicturePanel> panels{{QStringLiteral("old: ") + before, oldPicture ? &*oldPicture : nullptr},
                                        {QStringLiteral("new: ") + after, newPicture ? &*newPicture : nullptr}};
        failed = Deliver(picture, PngBytes(ChangePicture(panels, diff.cells, legend)));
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
