#pragma once

#include "tileddocument.h"

#include "map/mapresult.h"

#include <QByteArray>
#include <QString>

#include <functional>

// A tileset kept in a file of its own, as Tiled writes it with "Export
// Tileset": the map names the file (its source) and gives its firstgid, the
// file holds the rest.

// The file a map's tileset names: its path as messages show it, and its
// content or why it cannot be read.
struct TilesetFile
{
    QString path;
    QByteArray content;
    QString unreadable;
};
using TilesetReader = std::function<TilesetFile(const QString &source)>;

// The largest tileset file read; a tileset of four tiles takes a few hundred
// bytes.
constexpr qint64 LargestTilesetFile = 1024 * 1024;

// Reads a source relative to the folder of the map file mapFileName, as a
// map is read: a plain file of at most LargestTilesetFile bytes.
TilesetReader TilesetFilesBeside(const QString &mapFileName);

// Fills in the one external tileset of document from its file. A failure
// inside the file names it and the line; one that reads no file names none.
MapResult LoadExternalTileset(TiledDocument &document, const TilesetReader &read);
