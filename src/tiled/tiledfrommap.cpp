/*
 * Builds the Tiled document for a map, ready for any of the format writers. Each cell is written
 * twice: as a gid in the tile layer, for its picture, and as a rectangle object in the object
 * layer, which carries its event, layer and walkable values as properties. Both layers are filled
 * in one pass over the cells, in index order.
 */
#include "mapconversion.h"

#include "textproperty.h"

#include "map/mapmodel.h"

const QString TilesetName = QStringLiteral("tessellon");
const QString TileLayerName = QStringLiteral("Tiles");
const QString CellLayerName = QStringLiteral("Cells");
const QString NameProperty = QStringLiteral("name");
const QString WalkableProperty = QStringLiteral("walkable");
const QString LayerProperty = QStringLiteral("layer");
const QString EventProperty = QStringLiteral("event");

namespace {

TiledProperty intProperty(const QString &name, int value)
{
    return {name, QStringLiteral("int"), QString::number(value), {}};
}

// A check box in Tiled where that loses nothing; other values stay numbers.
TiledProperty walkableProperty(int value)
{
    // So 1 becomes the bool "true", while 2 becomes the int "2" and keeps its value.
    if (value == 0 || value == 1)
        return {WalkableProperty, QStringLiteral("bool"), value == 1 ? QStringLiteral("true") : QStringLiteral("false"), {}};
    return intProperty(WalkableProperty, value);
}

// The object's type in Tiled's Objects list, so that the cells with events
// stand out among the 288 rectangles.
QString eventType(const QString &event)
{
    switch (EventKind(event)) {
    case EventForm::None:
        return {};
    case EventForm::Message:
        return QStringLiteral("message");
    case EventForm::Warp:
        return QStringLiteral("warp");
    case EventForm::Damage:
        return QStringLiteral("damage");
    // Leaves the switch for the general word below, so that an event of unknown form is still
    // marked in the list.
    case EventForm::Unrecognised:
        break;
    }
    return QStringLiteral("event");
}

TiledObject cellObject(int index, const MapCell &cell)
{
    const CellPosition at = TilePosition(qint16(index));
    TiledObject object;
    // Ids start at 1, so cell 0 is object 1, and each id is unique because this is the only object
    // layer.
    object.id = index + 1;
    object.name = QStringLiteral("%1,%2").arg(at.column).arg(at.row);
    object.type = eventType(cell.Event);
    // Tiled places objects in pixels, so the cell's column and row are scaled by the cell size.
    object.x = at.column * CellSize;
    object.y = at.row * CellSize;
    object.width = CellSize;
    object.height = CellSize;
    // A cell without an event gets no event property at all, rather than an empty one.
    if (!cell.Event.isEmpty())
        object.properties << TextProperty(EventProperty, cell.Event);
    object.properties << intProperty(LayerProperty, cell.Layer) << walkableProperty(cell.Walkable);
    return object;
}

} // namespace

TiledDocument TiledFromMap(const TileMap &map, const QString &tilesetImage)
{
    TiledDocument document;
    document.width = MapColumns;
    document.height = MapRows;
    document.tileWidth = CellSize;
    document.tileHeight = CellSize;
    document.properties << TextProperty(NameProperty, map.name);

    TiledTileset tileset;
    tileset.name = TilesetName;
    tileset.tileWidth = CellSize;
    tileset.tileHeight = CellSize;
    tileset.tileCount = TileTypes;
    // The picture is a single row of tiles, so there are as many columns as tiles and the image is
    // one cell high.
    tileset.columns = TileTypes;
    tileset.image = tilesetImage;
    tileset.imageWidth = TileTypes * CellSize;
    tileset.imageHeight = CellSize;
    document.tilesets << tileset;

    TiledLayer tiles;
    tiles.id = 1;
    tiles.name = TileLayerName;
    TiledLayer cells;
    cells.kind = TiledLayer::Kind::Objects;
    cells.id = 2;
    cells.name = CellLayerName;
    cells.visible = false; // the rectangles would hide the tiles
    for (int i = 0; i < CellCount; ++i) {
        const qint16 type = map.cells[i].FXType;
        // In Tiled gid 0 is an empty cell, so types are shifted by firstGid, which is 1 here: type
        // 0 becomes gid 1. A value that is no tile type is written as empty.
        tiles.gids << (IsTileType(type) ? quint32(type) + tileset.firstGid : 0);
        cells.objects << cellObject(i, map.cells[i]);
    }
    document.layers << tiles << cells;
    return document;
}
