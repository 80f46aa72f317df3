#pragma once

#include <QString>
#include <QtGlobal>

// Tiled keeps how a tile is flipped or rotated in the top bits of its gid
// (its X, Y and Z keys set them); the rest is the tile id.

constexpr quint32 FlippedHorizontally = 0x80000000;
constexpr quint32 FlippedVertically = 0x40000000;
constexpr quint32 FlippedDiagonally = 0x20000000;
constexpr quint32 RotatedHexagonal120 = 0x10000000;
constexpr quint32 FlipBits = FlippedHorizontally | FlippedVertically | FlippedDiagonally | RotatedHexagonal120;

// The flips of gid in Tiled's words: "flipped horizontally and diagonally",
// "rotated by 120 degrees"; nothing for a gid without flip bits.
QString FlipWords(quint32 gid);
