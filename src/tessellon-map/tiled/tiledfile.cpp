#include "tiledfile.h"

#include "mapconversion.h"
#include "tmjformat.h"
#include "tmxformat.h"

#include "map/mapfile.h"
#include "map/mapmodel.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Far more than any Tessellon map needs (a map with 1000-character events
// is under 1 MiB), small enough to read whole.
constexpr qint64 LargestFile = 64 * 1024 * 1024;

} // namespace

std::optional<TiledFormat> TiledFormatOf(const QString &fileName)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QStringLiteral("tmx"))
        return TiledFormat::Tmx;
    if (suffix == QStringLiteral("tmj") || suffix == QStringLiteral("json"))
        return TiledFormat::Tmj;
    return std::nullopt;
}

QString ImportTiled(const QByteArray &content, TiledFormat format, int *line)
{
    ResetMap();
    MapName.clear();
    TiledDocument document;
    int stoppedAt = 0;
    const QString error = format == TiledFormat::Tmx ? ReadTmx(content, document, stoppedAt)
                                                     : ReadTmj(content, document, stoppedAt);
    if (line)
        *line = error.isEmpty() ? 0 : stoppedAt;
    if (!error.isEmpty())
        return error;
    return MapFromTiled(document);
}

QString ImportTiledFile(const QString &fileName, int *line)
{
    if (line)
        *line = 0;
    const auto format = TiledFormatOf(fileName);
    if (!format)
        return QStringLiteral("The name does not end in .tmx, .tmj or .json.");
    QFile file(fileName);
    if (const QString reason = OpenPlainFile(file); !reason.isEmpty())
        return reason;
    const QString tooLarge = QStringLiteral("The file is larger than 64 MiB, far more than a Tessellon map needs.");
    if (file.size() > LargestFile)
        return tooLarge;
    const QByteArray content = file.read(LargestFile + 1);
    if (file.error() != QFileDevice::NoError)
        return file.errorString() + u'.';
    if (content.size() > LargestFile)
        return tooLarge;
    return ImportTiled(content, *format, line);
}

QByteArray ExportTiled(TiledFormat format, const QString &tilesetImage)
{
    const TiledDocument document = TiledFromMap(tilesetImage);
    return format == TiledFormat::Tmx ? WriteTmx(document) : WriteTmj(document);
}
