/*
 * Builds a tree of Qt JSON values from a TiledDocument and returns it as indented text. Each
 * helper turns one kind of structure into its JSON form, and WriteTmj() calls them for the
 * tilesets, layers and map properties before it puts the root object together. Nothing is
 * validated and no error is reported, so the document must be consistent when it is passed in.
 */
#include "tmjformat.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The document keeps values as text, while JSON has types of its own: an "int" of "3" becomes the
// number 3, and a "bool" is true only for exactly "true". Text that is no whole number gives 0 for
// an "int", as toInt() does on failure. Other types are written as strings.
QJsonValue propertyValue(const TiledProperty &property)
{
    if (property.type == QStringLiteral("int"))
        return property.value.toInt();
    if (property.type == QStringLiteral("bool"))
        return property.value == QStringLiteral("true");
    return property.value;
}

// An array keeps the order of the properties in the document.
QJsonArray properties(const TiledProperties &properties)
{
    QJsonArray array;
    for (const TiledProperty &property : properties)
        array << QJsonObject{{QStringLiteral("name"), property.name},
                             {QStringLiteral("type"), property.type},
                             {QStringLiteral("value"), propertyValue(property)}};
    return array;
}

QJsonObject tileset(const TiledTileset &tileset)
{
    // QJsonValue has no constructor for unsigned integers, so the id is widened to qint64, which
    // holds every quint32.
    return {{QStringLiteral("firstgid"), qint64(tileset.firstGid)},
            {QStringLiteral("name"), tileset.name},
            {QStringLiteral("tilewidth"), tileset.tileWidth},
            {QStringLiteral("tileheight"), tileset.tileHeight},
            {QStringLiteral("tilecount"), tileset.tileCount},
            {QStringLiteral("columns"), tileset.columns},
            {QStringLiteral("margin"), tileset.margin},
            {QStringLiteral("spacing"), tileset.spacing},
            {QStringLiteral("image"), tileset.image},
            {QStringLiteral("imagewidth"), tileset.imageWidth},
            {QStringLiteral("imageheight"), tileset.imageHeight}};
}

QJsonObject object(const TiledObject &object)
{
    QJsonObject json{{QStringLiteral("id"), object.id},
                     {QStringLiteral("name"), object.name},
                     {QStringLiteral("type"), object.type},
                     {QStringLiteral("x"), object.x},
                     {QStringLiteral("y"), object.y},
                     {QStringLiteral("width"), object.width},
                     {QStringLiteral("height"), object.height},
                     {QStringLiteral("rotation"), 0},
                     {QStringLiteral("visible"), true}};
    // The member is left out when there are no properties; the reader takes a missing one as an
    // empty list.
    if (!object.properties.isEmpty())
        json[QStringLiteral("properties")] = properties(object.properties);
    return json;
}

// The document is needed for its size: a tile layer is written with the width and height of the
// map.
QJsonObject layer(const TiledLayer &layer, const TiledDocument &document)
{
    QJsonObject json{{QStringLiteral("id"), layer.id},
                     {QStringLiteral("name"), layer.name},
                     {QStringLiteral("opacity"), 1},
                     {QStringLiteral("visible"), layer.visible},
                     {QStringLiteral("x"), 0},
                     {QStringLiteral("y"), 0}};
    if (layer.kind == TiledLayer::Kind::Tiles) {
        QJsonArray data;
        // Cells with flip flags set exceed an int: 0x80000001 must be written as 2147483649, not
        // as a negative number.
        for (quint32 gid : layer.gids)
            data << qint64(gid);
        json[QStringLiteral("type")] = QStringLiteral("tilelayer");
        // The number of gids is not compared with this size, so the layer must already hold width
        // times height ids.
        json[QStringLiteral("width")] = document.width;
        json[QStringLiteral("height")] = document.height;
        json[QStringLiteral("data")] = data;
    } else {
        QJsonArray objects;
        for (const TiledObject &each : layer.objects)
            objects << object(each);
        json[QStringLiteral("type")] = QStringLiteral("objectgroup");
        // Tells Tiled to draw the objects sorted by their y position rather than in list order.
        json[QStringLiteral("draworder")] = QStringLiteral("topdown");
        json[QStringLiteral("objects")] = objects;
    }
    return json;
}

} // namespace

QByteArray WriteTmj(const TiledDocument &document)
{
    QJsonArray tilesets;
    for (const TiledTileset &each : document.tilesets)
        tilesets << tileset(each);
    QJsonArray layers;
    for (const TiledLayer &each : document.layers)
        layers << layer(each, document);
    // QJsonObject sorts its keys, so the file does not follow the order given here:
    // "compressionlevel" comes first. The next layer id is the number of layers plus one, 4 for
    // three layers, which is free as long as the layers are numbered from 1 without gaps.
    const QJsonObject map{{QStringLiteral("type"), QStringLiteral("map")},
                          {QStringLiteral("version"), QStringLiteral("1.8")},
                          {QStringLiteral("orientation"), document.orientation},
                          {QStringLiteral("renderorder"), QStringLiteral("right-down")},
                          {QStringLiteral("width"), document.width},
                          {QStringLiteral("height"), document.height},
                          {QStringLiteral("tilewidth"), document.tileWidth},
                          {QStringLiteral("tileheight"), document.tileHeight},
                          {QStringLiteral("infinite"), document.infinite},
                          {QStringLiteral("compressionlevel"), -1},
                          {QStringLiteral("nextlayerid"), int(document.layers.size()) + 1},
                          {QStringLiteral("nextobjectid"), NextObjectId(document)},
                          {QStringLiteral("properties"), properties(document.properties)},
                          {QStringLiteral("tilesets"), tilesets},
                          {QStringLiteral("layers"), layers}};
    return QJsonDocument(map).toJson(QJsonDocument::Indented);
}
