#include "toolio.h"

#include "map/mapfile.h"
#include "map/wholefile.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>

#include <cerrno>
#include <cstdio>

const QString StandardOutput = QStringLiteral("-");

QString ToolLine(const MapResult &result)
{
    switch (result.failure) {
    case MapFailure::Unreadable:
        return result.file + QStringLiteral(": ") + result.fileReason + (result.fileReason.endsWith(u'.') ? "" : ".");
    case MapFailure::Unwritable:
        return result.file + QStringLiteral(": ") + result.fileReason;
    default:
        if (result.line > 0)
            return QStringLiteral("%1:%2: %3").arg(result.file).arg(result.line).arg(result.reason);
        return result.file + QStringLiteral(": ") + result.reason;
    }
}

QString ReadMapForTool(const QString &fileName, TileMap &map)
{
    map = TileMap();
    const MapResult result = ReadMapFile(fileName, map);
    return result.ok() ? QString() : ToolLine(result);
}

QString SaveContent(const QString &fileName, const QByteArray &content)
{
    const QString reason = SaveWhole(fileName, content);
    return reason.isEmpty() ? QString() : fileName + QStringLiteral(": ") + reason;
}

QString Deliver(const QString &output, const QByteArray &content)
{
    if (output != StandardOutput)
        return SaveContent(output, content);
    if (std::fwrite(content.constData(), 1, size_t(content.size()), stdout) == size_t(content.size())
        && std::fflush(stdout) == 0)
        return {};
    return QStringLiteral("standard output: ") + qt_error_string(errno);
}

QByteArray PngBytes(const QImage &picture)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "png").write(picture);
    return buffer.data();
}

namespace {

// A line as a terminal shows it whole: a line of a map file may hold any
// control character, and a NUL would cut the line short, an escape sequence
// act on the terminal. Each but the tab is written as \xHH.
QString printable(const QString &line)
{
    QString shown;
    shown.reserve(line.size());
    for (QChar c : line) {
        if ((c.unicode() < 0x20 && c != u'\t') || c.unicode() == 0x7f)
            shown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    return shown;
}

} // namespace

void Complain(const QString &line)
{
    std::fputs(qUtf8Printable(printable(line) + u'\n'), stderr);
}
