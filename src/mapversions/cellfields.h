#pragma once

#include "map/mapmodel.h"
#include "map/mapread.h"

#include <QString>

#include <array>

// A cell's four fields as the tool names them and puts their values into
// words: diff's lines, the merge's conflicts and textconv's lines all say a
// cell this way.
enum class CellField { Tile, Walkable, Layer, Event };

constexpr std::array<CellField, 4> CellFields = {CellField::Tile, CellField::Walkable, CellField::Layer,
                                                  CellField::Event};

// "tile", "walkable", "layer", "event".
const char *FieldName(CellField field);

// The value of field: the tile's name (map/tilenames.h), the walkable
// flag's and the layer's numbers, the event quoted (QuotedText), or "none"
// without one.
QString FieldWords(CellField field, const MapCell &cell);

// The same of a cell as the file holds it, its event made a text for the
// words alone.
QString FieldWords(CellField field, const MapFileCell &cell);

// Whether a and b hold the same value of field.
bool SameField(CellField field, const MapCell &a, const MapCell &b);

// Sets field of to to from's value.
void CopyField(CellField field, const MapCell &from, MapCell &to);
