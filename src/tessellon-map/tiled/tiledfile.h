#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

enum class TiledFormat { Tmx, Tmj };

// The format a file name asks for: ".tmx", or ".tmj" and ".json".
std::optional<TiledFormat> TiledFormatOf(const QString &fileName);

// Map and MapName from a Tiled map in content: the map is reset first.
// Returns why the content cannot be taken, or nothing; line, when given,
// becomes the line of the content the reason is about, or 0.
QString ImportTiled(const QByteArray &content, TiledFormat format, int *line = nullptr);

// ImportTiled from a file, in the format its name asks for.
QString ImportTiledFile(const QString &fileName, int *line = nullptr);

// Map and MapName as a Tiled map whose tileset picture is the file tilesetImage.
QByteArray ExportTiled(TiledFormat format, const QString &tilesetImage);
