#pragma once

#include "map/mapmodel.h"

#include <QByteArray>
#include <QString>

#include <optional>

enum class TiledFormat { Tmx, Tmj };

// The format a file name asks for: ".tmx", or ".tmj" and ".json".
std::optional<TiledFormat> TiledFormatOf(const QString &fileName);

// The map of a Tiled map in content, into map, which is reset first.
// Returns why the content cannot be taken, or nothing; line, when given,
// becomes the line of the content the reason is about, or 0.
QString ImportTiled(const QByteArray &content, TiledFormat format, TileMap &map, int *line = nullptr);

// ImportTiled from a file, in the format its name asks for.
QString ImportTiledFile(const QString &fileName, TileMap &map, int *line = nullptr);

// map as a Tiled map whose tileset picture is the file tilesetImage.
QByteArray ExportTiled(TiledFormat format, const TileMap &map, const QString &tilesetImage);
