#pragma once

#include <QIcon>
#include <QImage>

// The 23 x 23 picture of tile type 0 to 3 (grass, sand, snow and ice, water).
const QImage &TilePicture(int type);

// The name of tile type 0 to 3, as a screen reader says it.
QString TileName(int type);

// The window icon shared by every window of the editor.
QIcon EditorIcon();
