#pragma once

#include <QString>
#include <QtGlobal>

// The one table of the tile types' names: the tool's words use them as they
// are, the palette's screen-reader names with a capital.

// "grass", "sand", "snow and ice", "water", and "empty" for an empty cell;
// any other type by its number, so that nothing a file holds is hidden.
QString TileTypeName(qint16 type);
