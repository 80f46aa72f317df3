#include "mapstep.h"

#include "currentmap.h"

namespace {

int depth = 0;
// The map when the outermost step opened. A copy shares the texts of the
// map, so it costs no more than a reference count per event.
TileMap before;

} // namespace

MapStep::MapStep()
{
    if (depth++ == 0)
        before = CurrentMap();
}

// A step that changed nothing, or changed the map back to how it was, is not
// reported: there is nothing to undo.
MapStep::~MapStep()
{
    Q_ASSERT(depth > 0);
    if (--depth > 0)
        return;
    const bool changed = CurrentMap() != before;
    // The texts of the map before go with the step, not with the next one.
    before = TileMap();
    if (changed)
        emit MapSteps::instance().ended(CurrentMap());
}

bool MapStep::isOpen()
{
    return depth > 0;
}

MapSteps &MapSteps::instance()
{
    static MapSteps steps;
    return steps;
}
