#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

// A Tiled map as far as a Tessellon map needs it, shared by the TMX and the
// JSON format: both readers fill it and both writers write it, so that the
// rules of what a Tessellon map may hold live in one place (mapconversion.h).

struct TiledProperty
{
    QString name;
    QString type; // "string", "int", ...; empty is a string
    QString value;
    // A JSON value that is no string, as a message names it ("5", "true",
    // "null", "an object", "an array"); empty for a string, and in TMX.
    QString nonString;
};
using TiledProperties = QList<TiledProperty>;

struct TiledObject
{
    int id = 0;
    QString name;
    QString type; // Tiled 1.8's "type", shown beside the name in the Objects list
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    TiledProperties properties;
};

struct TiledLayer
{
    enum class Kind { Tiles, Objects, Other };

    Kind kind = Kind::Tiles;
    int id = 0;
    QString name;
    QString type; // Other: what the file calls it, "imagelayer", "group", ...
    bool visible = true;
    QList<quint32> gids;        // a tile layer's cells, row by row
    QList<TiledObject> objects; // an object layer's objects
};

struct TiledTileset
{
    quint32 firstGid = 1;
    QString name;
    QString source; // set when the tileset is kept in a file of its own
    int tileWidth = 0;
    int tileHeight = 0;
    int tileCount = 0;
    int columns = 0;
    int margin = 0;
    int spacing = 0;
    QString image;
    int imageWidth = 0;
    int imageHeight = 0;
};

struct TiledDocument
{
    QString orientation = QStringLiteral("orthogonal");
    int width = 0;
    int height = 0;
    int tileWidth = 0;
    int tileHeight = 0;
    bool infinite = false;
    TiledProperties properties;
    QList<TiledTileset> tilesets;
    QList<TiledLayer> layers;
};

// The id Tiled gives the next object it makes: one above the highest.
int NextObjectId(const TiledDocument &document);
