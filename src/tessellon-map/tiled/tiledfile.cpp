/*
 * Reads and writes maps in Tiled's two formats. A TiledDocument stands between the format readers
 * and writers and the conversion to and from TileMap, so both formats share that conversion.
 * ImportTiledFile adds the checks on name and size, then hands the bytes to ImportTiled.
 */
#include "tiledfile.h"

#include "mapconversion.h"
#include "tmjformat.h"
#include "tmxformat.h"

#include "map/mapfile.h"

#include <QFile>
#include <QFileInfo>

std::optional<TiledFormat> TiledFormatOf(const QString &fileName)
{
    // Only the part after the last dot counts, in any case: "A.TMX" is Tmx, "a.tmx.bak" is
    // neither.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QStringLiteral("tmx"))
        return TiledFormat::Tmx;
    if (suffix == QStringLiteral("tmj") || suffix == QStringLiteral("json"))
        return TiledFormat::Tmj;
    return std::nullopt;
}

QString ImportTiled(const QByteArray &content, TiledFormat format, TileMap &map, int *line)
{
    map = TileMap();
    TiledDocument document;
    int stoppedAt = 0;
    const QString error = format == TiledFormat::Tmx ? ReadTmx(content, document, stoppedAt)
                                                     : ReadTmj(content, document, stoppedAt);
    // The line belongs to reading errors; when MapFromTiled refuses the document afterwards, it
    // stays 0.
    if (line)
        *line = error.isEmpty() ? 0 : stoppedAt;
    if (!error.isEmpty())
        return error;
    return MapFromTiled(document, map);
}

QString ImportTiledFile(const QString &fileName, TileMap &map, int *line)
{
    if (line)
        *line = 0;
    const auto format = TiledFormatOf(fileName);
    if (!format)
        return QStringLiteral("The name does not end in .tmx, .tmj or .json.");
    QFile file(fileName);
    if (const QString reason = OpenPlainFile(file); !reason.isEmpty())
        return reason;
    const QString tooLarge = QStringLiteral("The file is larger than %1 MiB, far more than a Tessellon map needs.").arg(LargestMapText / (1024 * 1024));
    if (file.size() > LargestMapText)
        return tooLarge;
    // The size is checked again after reading, since file.size() may not tell how much the file
    // gives. One byte past the bound is enough to show that it is too large.
    const QByteArray content = file.read(LargestMapText + 1);
    if (file.error() != QFileDevice::NoError)
        return file.errorString() + u'.';
    if (content.size() > LargestMapText)
        return tooLarge;
    return ImportTiled(content, *format, map, line);
}

QByteArray ExportTiled(TiledFormat format, const TileMap &map, const QString &tilesetImage)
{
    const TiledDocument document = TiledFromMap(map, tilesetImage);
    return format == TiledFormat::Tmx ? WriteTmx(document) : WriteTmj(document);
}
