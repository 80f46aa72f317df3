#pragma once

#include <QtGlobal>

class EditorSurface;

// Fills the map cell by cell, row by row, with the tile type *iTile holds at
// each step, yielding to the event loop before every cell. Stops early when
// the window closes.
void FloodFill(EditorSurface &surface, const qint16 &iTile);
