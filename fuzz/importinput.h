#pragma once

// One input of the import fuzzer, also replayed by the tests: a Tiled map,
// JSON when it starts with "{" (after blanks) and TMX otherwise, followed,
// after a line "#tileset", by the file of the external tileset it names.

#include "tiled/tiledfile.h"

#include <QByteArray>

#include <optional>

struct ImportInput
{
    QByteArray map;
    TiledFormat format = TiledFormat::Tmx;
    std::optional<QByteArray> tileset;
};

inline ImportInput SplitImportInput(const QByteArray &content)
{
    static const QByteArray marker = "\n#tileset\n";
    const qsizetype at = content.indexOf(marker);
    ImportInput input;
    input.map = at < 0 ? content : content.left(at);
    input.format = input.map.trimmed().startsWith('{') ? TiledFormat::Tmj : TiledFormat::Tmx;
    if (at >= 0)
        input.tileset = content.mid(at + marker.size());
    return input;
}

// Imports input as the command does, its tileset file (if any) standing in
// for every file the map names.
inline MapResult ImportInputMap(const ImportInput &input, TileMap &map)
{
    const std::optional<QByteArray> tileset = input.tileset;
    const TilesetReader reader = [tileset](const QString &source) {
        return tileset ? TilesetFile{source, *tileset, {}} : TilesetFile{source, {}, QStringLiteral("no such file")};
    };
    return ImportTiled(input.map, input.format, map, reader);
}
