#pragma once

#include "tileddocument.h"

#include <QByteArray>

// The TMX format: Tiled's XML map files.

QByteArray WriteTmx(const TiledDocument &document);

// Reads a TMX map into document; returns why it cannot, or nothing, and
// sets line to the line where it stopped.
QString ReadTmx(const QByteArray &content, TiledDocument &document, int &line);

// Reads a tileset file (.tsx) into tileset, all but its firstgid, which the
// map gives; returns why it cannot, or nothing, and sets line as ReadTmx.
QString ReadTsx(const QByteArray &content, TiledTileset &tileset, int &line);
