#include "toolio.h"

#include "map/mapfile.h"
#include "map/wholefile.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>

#include <cstdio>

namespace {

// The reader's message is the editor's text for an unreadable file, then a
// line with the reason ("Line 12: ..."); on one line, with the line number
// in front, the reason is what is left.
QString reasonOnOneLine(const MapFileResult &result)
{
    QStringList lines = result.error.split(u'\n');
    if (lines.size() > 1)
        lines.removeFirst();
    QString reason = lines.join(u' ');
    const QString linePrefix = QStringLiteral("Line %1: ").arg(result.line);
    if (reason.startsWith(linePrefix))
        reason.remove(0, linePrefix.size());
    return reason;
}

} // namespace

QString ReadMapForTool(const QString &fileName, TileMap &map)
{
    map = TileMap();
    QFile file(fileName);
    if (const QString reason = OpenPlainFile(file); !reason.isEmpty())
        return fileName + QStringLiteral(": ") + reason;
    const MapFileResult result = ReadMap(file, map);
    if (result.ok())
        return {};
    return QStringLiteral("%1:%2: %3").arg(fileName).arg(result.line).arg(reasonOnOneLine(result));
}

QString SaveContent(const QString &fileName, const QByteArray &content)
{
    const QString reason = SaveWhole(fileName, content);
    return reason.isEmpty() ? QString() : fileName + QStringLiteral(": ") + reason;
}

QByteArray PngBytes(const QImage &picture)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "png").write(picture);
    return buffer.data();
}

void Complain(const QString &line)
{
    std::fputs(qUtf8Printable(line + u'\n'), stderr);
}
