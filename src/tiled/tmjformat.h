#pragma once

#include "tileddocument.h"

#include <QByteArray>

// Tiled's JSON map format (".tmj", formerly ".json").

QByteArray WriteTmj(const TiledDocument &document);

// Reads a JSON map into document; returns why it cannot, or nothing. A
// file that is no JSON at all sets line to where the parser stopped.
QString ReadTmj(const QByteArray &content, TiledDocument &document, int &line);
