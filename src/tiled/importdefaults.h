#pragma once

#include <QList>
#include <QStringList>

// What import fills in by itself from the empty cell (walkable 0, layer 1,
// no event), kept so that none of it goes unsaid.
struct ImportDefaults
{
    bool withoutCellLayer = false;
    QList<int> withoutObject;   // cells without a rectangle in Cells
    QList<int> withoutWalkable; // rectangles without the walkable property
    QList<int> withoutLayer;    // rectangles without the layer property
};

// One note per kind of default, with the cells it concerns.
QStringList DefaultNotes(const ImportDefaults &defaults);
