#pragma once

#include <QByteArray>

// The tileset picture of an exported map as PNG bytes: the four tile
// pictures side by side (render/tiles.h), drawn and encoded when the tool is
// built (maketilesetpng.cpp), so that export draws nothing.
QByteArray TilesetPng();
