#include "textconv.h"

#include "cellnames.h"
#include "rawmap.h"
#include "toolio.h"

namespace {

QString cellText(qint16 cell, const MapCell &fields)
{
    const CellPosition position = TilePosition(cell);
    QString text = QStringLiteral("column %1 row %2: %3, walkable %4, layer %5")
                       .arg(position.column, 2)
                       .arg(position.row, 2)
                       .arg(TileName(fields.FXType))
                       .arg(fields.Walkable)
                       .arg(fields.Layer);
    if (!fields.Event.isEmpty())
        text += QStringLiteral(", event ") + QuotedText(fields.Event);
    return text + u'\n';
}

} // namespace

QByteArray MapAsText(const QString &fileName, const QByteArray &content, const QString &unreadableReason)
{
    RawMap raw;
    const MapResult read = unreadableReason.isEmpty() ? RawMapFromBytes(content, raw) : MapResult();
    if (!unreadableReason.isEmpty() || !read.ok()) {
        MapResult failure = read;
        failure.file = fileName;
        const QString reason = unreadableReason.isEmpty() ? ToolLine(failure) : unreadableReason;
        return QStringLiteral("(not a readable map) %1\n").arg(reason).toUtf8() + content;
    }
    QString text = QStringLiteral("name: ") + QuotedText(raw.map.name) + u'\n';
    for (qint16 i = 0; i < CellCount; ++i)
        text += cellText(i, raw.map.cells[i]);
    return text.toUtf8();
}

int TextConvCommand(const QString &fileName)
{
    QByteArray content;
    const MapResult read = ReadBoundedFile(fileName, content);
    const QString error = Deliver(StandardOutput, MapAsText(fileName, content, read.ok() ? QString() : ToolLine(read)));
    if (error.isEmpty())
        return 0;
    Complain(error);
    return 1;
}
