#pragma once

#include "map/mapmodel.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The pictures the tool draws: render's, and those of diff --png and merge
// --png. Drawing takes Qt GUI, which tessellon-map does without so that
// git's many textconv runs start fast; a command that draws is handed over
// to the picture program (handover.h), which runs the same commands with
// these pictures (mappictures/drawnpictures.h).

// One map of a change picture, under its caption.
struct PicturePanel
{
    QString caption;
    const TileMap *map = nullptr; // null: no map, drawn as an empty grey square
};

class Pictures
{
public:
    virtual ~Pictures() = default;

    // The map as the editor shows it after Open Map, as PNG: every pixel
    // made a factor x factor block, or with size > 0 fitted into a size x
    // size square instead.
    virtual QByteArray mapPng(const TileMap &map, int factor, int size) const = 0;

    // The maps side by side, each under its caption, with cells outlined
    // and numbered on every map from 1 in their order, the fields in which
    // the maps differ marked there, and the legend's lines below
    // (picturelegend.h), as PNG.
    virtual QByteArray changesPng(const QList<PicturePanel> &panels, const QList<qint16> &cells,
                                  const QStringList &legend) const = 0;
};
