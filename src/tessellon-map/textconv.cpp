#include "textconv.h"

#include "cellnames.h"
#include "complain.h"
#include "output.h"
#include "rawmap.h"

namespace {

QString cellText(qint16 cell, const MapCell &fields)
{
    const CellPosition position = TilePosition(cell);
    // One pass of arg() over all five.
    QString text = QStringLiteral("column %1 row %2: %3, walkable %4, layer %5")
                       .arg(QString::number(position.column).rightJustified(2),
                            QString::number(position.row).rightJustified(2), TileName(fields.FXType),
                            QString::number(fields.Walkable), QString::number(fields.Layer));
    if (!fields.Event.isEmpty())
        text += QStringLiteral(", event ") + QuotedText(fields.Event);
    return text + u'\n';
}

// Why the map cannot be read, without the file's name: git hands textconv
// a temporary file, and the same map must always give the same text.
QString reasonOf(const MapResult &result)
{
    const QString reason = result.reason.isEmpty() ? result.fileReason : result.reason;
    return result.line > 0 ? QStringLiteral("line %1: %2").arg(result.line).arg(reason) : reason;
}

} // namespace

QByteArray MapAsText(const QByteArray &content, const MapResult &readFile)
{
    RawMap raw;
    const MapResult read = readFile.ok() ? RawMapFromBytes(content, raw) : readFile;
    if (!read.ok())
        return QStringLiteral("(not a readable map) %1\n").arg(reasonOf(read)).toUtf8() + content;
    QString text = QStringLiteral("name: ") + QuotedText(raw.map.name) + u'\n';
    for (qint16 i = 0; i < CellCount; ++i)
        text += cellText(i, raw.map.cells[i]);
    return text.toUtf8();
}

int TextConvCommand(const QString &fileName)
{
    QByteArray content;
    const MapResult read = ReadBoundedFile(fileName, content);
    const QString error = Deliver(StandardOutput, MapAsText(content, read));
    if (error.isEmpty())
        return 0;
    Complain(error);
    return 1;
}
