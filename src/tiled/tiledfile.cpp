/*
 * Joins the steps between file bytes and a map. Import runs the format's reader, then loads an
 * external tileset, then converts the document, and an empty reason lets each step go on to the
 * next. Export converts first and then hands the document to the format's writer.
 */
#include "tiledfile.h"

#include "mapconversion.h"

#include "map/plainfile.h"

MapResult ImportTiled(const QByteArray &content, TiledFormat format, TileMap &map, const TilesetReader &readTileset)
{
    map = TileMap();
    TiledDocument document;
    MapResult result;
    result.reason = TiledFormatRowOf(format).read(content, document, result.line);
    if (result.reason.isEmpty() && readTileset) {
        const MapResult loaded = LoadExternalTileset(document, readTileset);
        if (!loaded.ok())
            return loaded;
    }
    if (result.reason.isEmpty()) {
        // The reader may have left a line behind, and a failure of the conversion is not about
        // that line.
        result.line = 0;
        result.reason = MapFromTiled(document, map, result.notes);
    }
    if (!result.reason.isEmpty())
        result.failure = MapFailure::BadFile;
    return result;
}

MapResult ImportTiledFile(const QString &fileName, TileMap &map)
{
    MapResult result;
    result.file = fileName;
    result.failure = MapFailure::BadFile;
    const auto format = TiledFormatOf(fileName);
    if (!format) {
        result.reason = QStringLiteral("The name does not end in %1.").arg(TiledSuffixes());
        return result;
    }
    const PlainFile read = ReadPlainFile(fileName, LargestTiledFile);
    if (!read.ok())
        return PlainFileResult(fileName, read, LargestTiledFile);
    result = ImportTiled(read.content, *format, map, TilesetFilesBeside(fileName));
    // A failure in a tileset file already carries that file's name, which must not be overwritten.
    if (result.file.isEmpty())
        result.file = fileName;
    return result;
}

QByteArray ExportTiled(TiledFormat format, const TileMap &map, const QString &tilesetImage)
{
    const TiledDocument document = TiledFromMap(map, tilesetImage);
    return TiledFormatRowOf(format).write(document);
}
