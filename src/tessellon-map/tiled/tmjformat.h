#pragma once

#include "tileddocument.h"

#include <QByteArray>

// Tiled's JSON map format (".tmj", formerly ".json").

QByteArray WriteTmj(const TiledDocument &document);

// Reads a JSON map into document; returns why it cannot, or nothing.
QString ReadTmj(const QByteArray &content, TiledDocument &document);
