/*
 * Turns the gaps that import recorded into notes for the user. Cells without a rectangle come
 * first, then rectangles that lack a property; where nothing was filled in, there is no note.
 */
#include "importdefaults.h"

#include "cellwords.h"
#include "mapconversion.h"

#include "map/mapmodel.h"

namespace {

// "the rectangle of cell 3 (...) has" or "the rectangles of cells ... have".
QString rectanglesOf(const QList<int> &cells)
{
    // cells must not be empty, as CellList needs at least one; the callers below check this.
    return cells.size() == 1 ? QStringLiteral("the rectangle of %1 has").arg(CellList(cells))
                             : QStringLiteral("the rectangles of %1 have").arg(CellList(cells));
}

} // namespace

QStringList DefaultNotes(const ImportDefaults &defaults)
{
    QStringList notes;
    // One note at most comes of the three cases: no layer, a layer without rectangles, or some
    // cells without one. When the layer is missing its objects are not read, so this list stays
    // empty and the flag has to tell.
    const QList<int> &missing = defaults.withoutObject;
    if (defaults.withoutCellLayer)
        notes << QStringLiteral("the map has no object layer \"%1\": every cell keeps the empty cell's walkable flag 0 "
                                "and layer 1, and no cell has an event").arg(CellLayerName);
    else if (missing.size() == CellCount)
        notes << QStringLiteral("the layer \"%1\" has no rectangles: every cell keeps the empty cell's walkable flag 0 "
                                "and layer 1, and no cell has an event").arg(CellLayerName);
    else if (!missing.isEmpty())
        notes << QStringLiteral("%1 no rectangle in \"%2\": no walkable flag, layer or event for %3 (walkable 0, "
                                "layer 1, no event)")
                     .arg(CellList(missing) + (missing.size() == 1 ? QStringLiteral(" has") : QStringLiteral(" have")),
                          CellLayerName, missing.size() == 1 ? QStringLiteral("it") : QStringLiteral("them"));
    // These lists hold cells that do have a rectangle, so no cell is named both here and in the
    // note above.
    if (!defaults.withoutWalkable.isEmpty())
        notes << QStringLiteral("%1 no property \"%2\": walkable flag 0")
                     .arg(rectanglesOf(defaults.withoutWalkable), WalkableProperty);
    if (!defaults.withoutLayer.isEmpty())
        notes << QStringLiteral("%1 no property \"%2\": layer 1").arg(rectanglesOf(defaults.withoutLayer), LayerProperty);
    return notes;
}

