/*
 * Lets callers name, print, compare or copy one field of a map cell, chosen by a CellField value.
 * Printing and copying each pick the field in a switch of their own, so a new field needs a case
 * in both; comparing is built on copying and follows it.
 */
#include "cellfields.h"

#include "cellnames.h"

#include "map/tilenames.h"

const char *FieldName(CellField field)
{
    switch (field) {
    case CellField::Tile:
        return "tile";
    case CellField::Walkable:
        return "walkable";
    case CellField::Layer:
        return "layer";
    case CellField::Event:
        break;
    }
    return "event";
}

QString FieldWords(CellField field, const MapCell &cell)
{
    switch (field) {
    case CellField::Tile:
        return TileTypeName(cell.FXType);
    case CellField::Walkable:
        return QString::number(cell.Walkable);
    case CellField::Layer:
        return QString::number(cell.Layer);
    case CellField::Event:
        break;
    }
    return cell.Event.isEmpty() ? QStringLiteral("none") : QuotedText(cell.Event);
}

QString FieldWords(CellField field, const MapFileCell &cell)
{
    // Converted to a MapCell first, so that a cell from a file and one in memory print the same
    // words for the same value.
    MapCell read;
    ApplyMapFileCell(cell, read);
    return FieldWords(field, read);
}

bool SameField(CellField field, const MapCell &a, const MapCell &b)
{
    // Only the chosen field of the copy can come to differ from a, so whole-cell equality answers
    // for that field alone.
    MapCell changed = a;
    CopyField(field, b, changed);
    return changed == a;
}

void CopyField(CellField field, const MapCell &from, MapCell &to)
{
    switch (field) {
    case CellField::Tile:
        to.FXType = from.FXType;
        return;
    case CellField::Walkable:
        to.Walkable = from.Walkable;
        return;
    case CellField::Layer:
        to.Layer = from.Layer;
        return;
    case CellField::Event:
        to.Event = from.Event;
        return;
    }
}
