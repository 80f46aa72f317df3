#include "diffcommand.h"

#include "changepicture.h"
#include "complain.h"
#include "output.h"
#include "toolline.h"

#include <optional>

namespace {

constexpr int Trouble = 2;

// The map as the editor reads it, for the picture; null for no map.
std::optional<TileMap> pictured(const std::optional<RawMap> &side)
{
    return side ? std::optional(side->map()) : std::nullopt;
}

} // namespace

int DiffCommand(const QString &before, const QString &after, DiffFormat format, const QString &picture)
{
    const FileDiff diff = DiffFiles(before, after);
    for (const MapResult &failure : diff.failures)
        Complain(ToolLine(failure));
    if (!diff.failures.isEmpty())
        return Trouble;
    const QList<qint16> &cells = diff.diff.cells;
    QString failed;
    if (!picture.isEmpty()) {
        const QString legend = cells.size() == 1 ? QStringLiteral("1 cell changed")
                                                 : QStringLiteral("%1 cells changed").arg(cells.size());
        const std::optional<TileMap> oldPicture = pictured(diff.before), newPicture = pictured(diff.after);
        const QList<PicturePanel> panels{{QStringLiteral("old: ") + before, oldPicture ? &*oldPicture : nullptr},
                                        {QStringLiteral("new: ") + after, newPicture ? &*newPicture : nullptr}};
        failed = Deliver(picture, PngBytes(ChangePicture(panels, cells, legend)));
    }
    // A picture on standard output leaves no room for the words.
    if (failed.isEmpty() && picture != StandardOutput)
        failed = Deliver(StandardOutput, DiffText(diff, format));
    if (!failed.isEmpty()) {
        Complain(failed);
        return Trouble;
    }
    return diff.diff.empty() ? 0 : 1;
}
