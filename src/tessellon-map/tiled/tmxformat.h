#pragma once

#include "tileddocument.h"

#include <QByteArray>

// The TMX format: Tiled's XML map files.

QByteArray WriteTmx(const TiledDocument &document);

// Reads a TMX map into document; returns why it cannot, or nothing, and
// sets line to the line where it stopped.
QString ReadTmx(const QByteArray &content, TiledDocument &document, int &line);
