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
    MapCell read;
    ApplyMapFileCell(cell, read);
    return FieldWords(field, read);
}
