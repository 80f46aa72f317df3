/*
 * Fills in a tileset that the map only names. TilesetFilesBeside makes the reader that turns a
 * source into content or a reason, and LoadExternalTileset calls such a reader and parses what it
 * returns. Reading is passed in as a function, so parsing does not depend on where the content
 * comes from.
 */
#include "externaltileset.h"

#include "tmxformat.h"

#include "map/plainfile.h"

#include <QDir>
#include <QFileInfo>

TilesetReader TilesetFilesBeside(const QString &mapFileName)
{
    const QDir folder = QFileInfo(mapFileName).dir();
    // The reader holds its own copy of folder and may outlive this call.
    return [folder](const QString &source) {
        TilesetFile tileset;
        tileset.path = QDir::cleanPath(folder.filePath(source));
        PlainFile read = ReadPlainFile(tileset.path, LargestTilesetFile);
        if (read.grewWhileRead)
            tileset.unreadable = QStringLiteral("it grew beyond %1 KiB while it was read").arg(LargestTilesetFile / 1024);
        else if (read.tooLarge)
            tileset.unreadable = QStringLiteral("it is larger than %1 KiB, far more than four tiles need")
                                     .arg(LargestTilesetFile / 1024);
        else
            tileset.unreadable = read.unreadable;
        tileset.content = std::move(read.content);
        return tileset;
    };
}

MapResult LoadExternalTileset(TiledDocument &document, const TilesetReader &read)
{
    MapResult result;
    // No tileset, several, or an embedded one: nothing to load, and no failure.
    if (document.tilesets.size() != 1 || document.tilesets.first().source.isEmpty())
        return result;
    TiledTileset &tileset = document.tilesets.first();
    const QString suffix = QFileInfo(tileset.source).suffix().toLower();
    // Set ahead for the failures below; success returns a fresh result instead.
    result.failure = MapFailure::BadFile;
    if (suffix == QStringLiteral("tsj") || suffix == QStringLiteral("json")) {
        result.reason = QStringLiteral("The tileset is kept in the JSON file \"%1\", which import does not read; in "
                                       "Tiled, embed it in the map or export it as a .tsx file.").arg(tileset.source);
        return result;
    }
    const TilesetFile file = read(tileset.source);
    if (!file.unreadable.isEmpty()) {
        result.reason = QStringLiteral("The tileset file \"%1\" cannot be read: %2").arg(tileset.source, file.unreadable);
        if (!result.reason.endsWith(u'.'))
            result.reason += u'.';
        return result;
    }
    // From here on a reason is about the tileset file, so the result names it.
    result.file = file.path;
    TiledTileset loaded;
    result.reason = ReadTsx(file.content, loaded, result.line);
    if (!result.reason.isEmpty())
        return result;
    // The file does not know its firstgid, which the map gives. Parsing into a separate tileset
    // leaves the document unchanged when it fails.
    loaded.firstGid = tileset.firstGid;
    tileset = loaded;
    return {};
}
