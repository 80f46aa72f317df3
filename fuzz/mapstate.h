#pragma once

// What the fuzz targets compare: the whole map before a save and after
// opening the saved file again.

#include "map/maptext.h"
#include "map/mapmodel.h"

#include <cstdio>
#include <cstdlib>

// What the writer keeps of a map: texts lose their line breaks.
inline TileMap saved(TileMap state)
{
    state.name = withoutLineBreaks(state.name);
    for (MapCell &cell : state.cells)
        cell.Event = withoutLineBreaks(cell.Event);
    return state;
}

[[noreturn]] inline void fail(const char *what, int cell = -1)
{
    std::fprintf(stderr, "round trip failed: %s (cell %d)\n", what, cell);
    std::abort();
}

inline void compare(const TileMap &expected, const TileMap &actual)
{
    if (expected.name != actual.name)
        fail("map name differs");
    for (int i = 0; i < CellCount; ++i) {
        if (expected.cells[i] != actual.cells[i])
            fail("cell differs", i);
    }
}
