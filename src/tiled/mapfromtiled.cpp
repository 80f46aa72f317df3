/*
 * Checks a Tiled map against what a Tessellon map can hold and stores it cell by cell.
 * MapFromTiled runs the steps in order: geometry, tileset, choice of layers, map name, tiles, cell
 * objects, and last the texts. The first error ends the work. Content that has no place in the map
 * is refused with a reason, while absent content keeps the values of the reset map and is
 * collected in ImportDefaults or notes.
 */
#include "mapconversion.h"

#include "cellwords.h"
#include "importdefaults.h"
#include "storabletext.h"
#include "textproperty.h"
#include "tileflips.h"

#include "map/mapmodel.h"
#include "map/tilenames.h"

#include <cmath>
#include <optional>

namespace {

// A whole number as export writes it; a bool (a Tiled user may give the
// walkable flag as one) counts as 1 or 0.
std::optional<qint16> cellNumber(const TiledProperty &property)
{
    const bool isBool = property.type == QStringLiteral("bool");
    // A bool with any other value is read as a number below.
    if (isBool && (property.value == QStringLiteral("true") || property.value == QStringLiteral("false")))
        return qint16(property.value == QStringLiteral("true") ? 1 : 0);
    const QString &value = property.value;
    bool ok = false;
    const int number = value.toInt(&ok);
    // Comparing with the number written anew refuses spellings such as "+5" or "007", which toInt
    // may take.
    if (!ok || number < -32768 || number > 32767 || value != QString::number(number))
        return std::nullopt;
    return qint16(number);
}

// Why property cannot be a text of the map, what (its name, an event), or
// nothing: a value that is no string, or a property of another type, would
// come out as a text that the map never had.
QString notAText(const TiledProperty &property, const QString &what)
{
    if (!property.nonString.isEmpty())
        return QStringLiteral("%1 is %2, not a text.").arg(what, property.nonString);
    // A property without a type counts as a string.
    if (!property.type.isEmpty() && property.type != QStringLiteral("string"))
        return QStringLiteral("%1 is a property of the type \"%2\", not a text (string).").arg(what, property.type);
    return {};
}

QString readMapProperties(const TiledProperties &properties, QString &mapName, QStringList &notes)
{
    bool named = false;
    for (const TiledProperty &property : properties) {
        // Any other property is an error, so that nothing of the map is lost without a word.
        if (!IsTextProperty(property.name, NameProperty))
            return QStringLiteral("The map property \"%1\" is not part of a Tessellon map.").arg(property.name);
        if (named)
            return QStringLiteral("The map has more than one name property.");
        if (const QString error = notAText(property, QStringLiteral("The map name")); !error.isEmpty())
            return error;
        const auto name = PropertyText(property, NameProperty);
        if (!name)
            return QStringLiteral("The map property \"%1\" holds a \"%\" that is not followed by two hex digits.")
                .arg(property.name);
        mapName = *name;
        named = true;
    }
    // No name is allowed, but the user is told.
    if (!named)
        notes << QStringLiteral("the map has no custom property \"%1\": the map name is empty").arg(NameProperty);
    return {};
}

// Overwrites in cell what the properties give and leaves the rest as it was. index serves the
// messages and the lists of defaults.
QString readCellProperties(const TiledProperties &properties, int index, MapCell &cell, ImportDefaults &defaults)
{
    bool hasEvent = false;
    bool hasWalkable = false;
    bool hasLayer = false;
    for (const TiledProperty &property : properties) {
        // Both numbers take the same path; the name decides which member and which flag is set.
        if (property.name == WalkableProperty || property.name == LayerProperty) {
            const auto number = cellNumber(property);
            if (!number)
                return QStringLiteral("The %1 of %2 is \"%3\", not a whole number from -32768 to 32767.")
                    .arg(property.name, CellName(index), property.value);
            (property.name == WalkableProperty ? cell.Walkable : cell.Layer) = *number;
            (property.name == WalkableProperty ? hasWalkable : hasLayer) = true;
        } else if (IsTextProperty(property.name, EventProperty)) {
            if (hasEvent)
                return QStringLiteral("The event of %1 is given twice.").arg(CellName(index));
            if (const QString error = notAText(property, QStringLiteral("The event of ") + CellName(index)); !error.isEmpty())
                return error;
            const auto event = PropertyText(property, EventProperty);
            if (!event)
                return QStringLiteral("The event of %1 holds a \"%\" that is not followed by two hex digits.")
                    .arg(CellName(index));
            cell.Event = *event;
            hasEvent = true;
        } else {
            return QStringLiteral("The property \"%1\" of %2 is not part of a Tessellon map.")
                .arg(property.name, CellName(index));
        }
    }
    // These checks and the one on the layer of an event wait for the end of the loop, as the
    // properties may come in any order and an event may stand before its layer.
    if (!hasWalkable)
        defaults.withoutWalkable << index;
    if (!hasLayer)
        defaults.withoutLayer << index;
    // A map file keeps one digit in front of an event; anything else would
    // come back as another layer, or not load at all.
    if (!cell.Event.isEmpty() && (cell.Layer < 0 || cell.Layer > 9))
        return QStringLiteral("%1 has an event and the layer %2; a cell with an event has a layer from 0 to 9.")
            .arg(CellName(index)).arg(cell.Layer);
    return {};
}

// The cell whose top-left corner the object sits on.
std::optional<int> objectCell(const TiledObject &object)
{
    // With cells of 23 pixels, x 46 and y 23 give column 2 and row 1, while x 50 gives 2.17 and no
    // cell. The range is checked before the casts, so the values fit a qint16; NaN fails the
    // comparison with its floor, and infinity the range.
    const double column = object.x / CellSize;
    const double row = object.y / CellSize;
    if (column != std::floor(column) || row != std::floor(row) || column < 0 || column >= MapColumns || row < 0
        || row >= MapRows)
        return std::nullopt;
    return GetTile(qint16(column), qint16(row));
}

QString readCellObjects(const TiledLayer &layer, MapCells &cells, ImportDefaults &defaults)
{
    // The id of the object found for each cell, 0 for none yet.
    std::array<int, CellCount> objectOf{};
    for (const TiledObject &object : layer.objects) {
        const auto index = objectCell(object);
        if (!index)
            return QStringLiteral("The object %1 of the layer \"%2\" at (%3, %4) is not on the corner of a cell.")
                .arg(object.id).arg(layer.name).arg(object.x).arg(object.y);
        if (objectOf[*index] != 0)
            return QStringLiteral("The objects %1 and %2 both stand for %3.")
                .arg(objectOf[*index]).arg(object.id).arg(CellName(*index));
        // An object with id 0 is kept as -1, or its cell would look free and a second object on it
        // would go unnoticed.
        objectOf[*index] = object.id == 0 ? -1 : object.id;
        const QString error = readCellProperties(object.properties, *index, cells[*index], defaults);
        if (!error.isEmpty())
            return error;
    }
    // Cells still at 0 had no object and keep the values they came with.
    for (int i = 0; i < CellCount; ++i) {
        if (objectOf[i] == 0)
            defaults.withoutObject << i;
    }
    return {};
}

QString readTiles(const TiledLayer &layer, quint32 firstGid, MapCells &cells)
{
    // The loop below takes exactly CellCount gids by index, so the size has to be right first.
    if (layer.gids.size() != CellCount)
        return QStringLiteral("The layer \"%1\" holds %2 tiles; a Tessellon map has 288.").arg(layer.name).arg(layer.gids.size());
    for (int i = 0; i < CellCount; ++i) {
        const quint32 gid = layer.gids[i];
        // In Tiled, gid 0 is a cell without a tile.
        if (gid == 0) {
            cells[i].FXType = EmptyTile;
        } else if (gid & FlipBits) {
            // The flip bits are tested before the range, since they make the gid a very large
            // number. Without them the message can name the tile that the user placed.
            const quint32 tile = gid & ~FlipBits;
            const QString what = tile >= firstGid && tile - firstGid < TileTypes
                                     ? QStringLiteral("the %1 tile").arg(TileTypeName(qint16(tile - firstGid)))
                                     : QStringLiteral("the tile %1").arg(tile);
            return QStringLiteral("%1 holds %2 %3; a Tessellon map's tiles are neither flipped nor rotated.")
                .arg(CellName(i), what, FlipWords(gid));
        } else if (gid >= firstGid && gid - firstGid < TileTypes) {
            // With firstGid 5, gid 7 is tile type 2. The test for gid >= firstGid comes first
            // because the unsigned difference would wrap below it; and comparing the difference
            // avoids firstGid + TileTypes, which could overflow.
            cells[i].FXType = qint16(gid - firstGid);
        } else {
            // The sum is taken in 64 bits for the same reason: firstGid can lie near the top of
            // the 32-bit range.
            return QStringLiteral("%1 holds the tile %2, which is not one of the four map tiles (%3 to %4).")
                .arg(CellName(i)).arg(gid).arg(firstGid).arg(qint64(firstGid) + TileTypes - 1);
        }
    }
    return {};
}

QString checkTileset(const TiledDocument &document)
{
    if (document.tilesets.size() > 1)
        return QStringLiteral("The map has %1 tilesets; a Tessellon map has one, of its four tiles.")
            .arg(document.tilesets.size());
    // A map without a tileset passes here; MapFromTiled refuses it if its layer holds tiles.
    if (document.tilesets.isEmpty())
        return {};
    const TiledTileset &tileset = document.tilesets.first();
    // Refused before the sizes are compared, as those are kept in the tileset's own file.
    if (!tileset.source.isEmpty())
        return QStringLiteral("The tileset is kept in the file \"%1\", which is not read here; embed it in the map.")
            .arg(tileset.source);
    if (tileset.tileWidth != CellSize || tileset.tileHeight != CellSize || tileset.tileCount != TileTypes)
        return QStringLiteral("The tileset \"%1\" has %2 tiles of %3 x %4 pixels; a Tessellon map has 4 of 23 x 23.")
            .arg(tileset.name).arg(tileset.tileCount).arg(tileset.tileWidth).arg(tileset.tileHeight);
    return {};
}

// Any gid but 0 counts as a tile, flipped ones and unknown ones included.
bool hasTiles(const TiledLayer &layer)
{
    for (quint32 gid : layer.gids) {
        if (gid != 0)
            return true;
    }
    return false;
}

// The one tile layer with tiles (or the first one), the cell objects and
// nothing else of weight.
QString pickLayers(const TiledDocument &document, const TiledLayer *&tiles, const TiledLayer *&cells)
{
    // tiles and cells must be null on entry. They come to point into document.layers, so they are
    // valid only while the document lives unchanged.
    for (const TiledLayer &layer : document.layers) {
        switch (layer.kind) {
        case TiledLayer::Kind::Tiles:
            if (tiles && hasTiles(*tiles) && hasTiles(layer))
                return QStringLiteral("The tile layers \"%1\" and \"%2\" both hold tiles; a Tessellon map has one tile layer.")
                    .arg(tiles->name, layer.name);
            // An empty layer holds the place until one with tiles comes; later empty layers are
            // passed over.
            if (!tiles || hasTiles(layer))
                tiles = &layer;
            break;
        case TiledLayer::Kind::Objects:
            // The first object layer with the right name is taken. Other object layers are
            // accepted if they are empty, as nothing is lost with them.
            if (layer.name == CellLayerName && !cells)
                cells = &layer;
            else if (!layer.objects.isEmpty())
                return QStringLiteral("The object layer \"%1\" is not part of a Tessellon map (only \"%2\" is).")
                    .arg(layer.name, CellLayerName);
            break;
        // These are refused even when empty, since the document gives no sign here of what they
        // hold.
        case TiledLayer::Kind::Other:
            return QStringLiteral("The layer \"%1\" is %2, which a Tessellon map does not have.")
                .arg(layer.name, layer.type == QStringLiteral("group") ? QStringLiteral("a group layer")
                                                                       : QStringLiteral("an image layer"));
        }
    }
    // The tile layer is required, while cells may stay null: then the defaults apply.
    if (!tiles)
        return QStringLiteral("The map has no tile layer; a Tessellon map's tiles are in the tile layer \"%1\".")
            .arg(TileLayerName);
    return {};
}

} // namespace

QString CheckMapGeometry(const TiledDocument &document)
{
    if (document.orientation != QStringLiteral("orthogonal"))
        return QStringLiteral("The map is %1; a Tessellon map is orthogonal.").arg(document.orientation);
    // Asked before the size, so that an infinite map is refused for what it is and not for its
    // numbers.
    if (document.infinite)
        return QStringLiteral("The map is infinite; a Tessellon map is 18 x 16 tiles.");
    if (document.width != MapColumns || document.height != MapRows)
        return QStringLiteral("The map is %1 x %2 tiles; a Tessellon map is 18 x 16.").arg(document.width).arg(document.height);
    if (document.tileWidth != CellSize || document.tileHeight != CellSize)
        return QStringLiteral("The map's tiles are %1 x %2 pixels; a Tessellon map's are 23 x 23.")
            .arg(document.tileWidth).arg(document.tileHeight);
    return {};
}

QString CheckLayerSize(const QString &layerName, int width, int height)
{
    if (width != MapColumns || height != MapRows)
        return QStringLiteral("The layer \"%1\" is %2 x %3 tiles; a Tessellon map is 18 x 16.").arg(layerName).arg(width).arg(height);
    return {};
}

QString MapFromTiled(const TiledDocument &document, TileMap &map, QStringList &notes)
{
    // Each step below runs only while error is empty, so the later ones can rely on what the
    // earlier ones checked.
    QString error = CheckMapGeometry(document);
    if (error.isEmpty())
        error = checkTileset(document);
    const TiledLayer *tiles = nullptr;
    const TiledLayer *cells = nullptr;
    if (error.isEmpty())
        error = pickLayers(document, tiles, cells);
    if (error.isEmpty())
        error = readMapProperties(document.properties, map.name, notes);
    // tiles is not null here, as pickLayers returns an error when it finds no tile layer.
    if (error.isEmpty() && document.tilesets.isEmpty() && hasTiles(*tiles))
        error = QStringLiteral("The layer \"%1\" holds tiles, but the map has no tileset.").arg(tiles->name);
    // Without a tileset the layer holds nothing but zeros by now, so the 1 is not compared with
    // any gid.
    if (error.isEmpty())
        error = readTiles(*tiles, document.tilesets.isEmpty() ? 1 : document.tilesets.first().firstGid, map.cells);
    ImportDefaults defaults;
    defaults.withoutCellLayer = !cells;
    // If the layer is missing, the cells keep their values and the flag set above leads to the
    // note.
    if (error.isEmpty() && cells)
        error = readCellObjects(*cells, map.cells, defaults);
    // Comes after the reading steps, because it looks at the texts already stored in map.
    if (error.isEmpty())
        error = UnstorableText(map);
    // The defaults are told only for a map that is taken. A note on a missing map name is added
    // earlier and stays in notes even if a later step fails.
    if (error.isEmpty())
        notes << DefaultNotes(defaults);
    return error;
}
