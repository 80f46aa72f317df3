/*
 * Puts a map's failure into one line for the tool, and reads maps with the failure already in that
 * form. SideFailureLine changes the file name alone and leaves the wording to ToolLine.
 */
#include "toolline.h"

#include "map/mapread.h"

QString ToolLine(const MapResult &result)
{
    switch (result.failure) {
    case MapFailure::Unreadable:
        // A full stop is added if the reason does not already end in one.
        return result.file + QStringLiteral(": ") + result.fileReason
               + (result.fileReason.endsWith(u'.') ? QString() : QStringLiteral("."));
    case MapFailure::Unwritable:
        return result.file + QStringLiteral(": ") + result.fileReason;
    default:
        if (result.line > 0)
            return QStringLiteral("%1:%2: %3").arg(result.file).arg(result.line).arg(result.reason);
        return result.file + QStringLiteral(": ") + result.reason;
    }
}

QString SideFailureLine(MergeInputFailure failure, const QString &name)
{
    // failure is a copy, so the caller keeps the name it had.
    failure.read.file = QStringLiteral("%1 (%2)").arg(name, QLatin1String(failure.side));
    return ToolLine(failure.read);
}

QString ReadMapForTool(const QString &fileName, TileMap &map)
{
    map = TileMap();
    const MapResult result = ReadMapFile(fileName, map);
    return result.ok() ? QString() : ToolLine(result);
}
