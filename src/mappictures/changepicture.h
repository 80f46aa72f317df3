#pragma once

#include "tessellon-map/pictures.h"

#include "map/mapmodel.h"

#include <QImage>
#include <QList>
#include <QString>

// Maps side by side as render draws them, each under its caption, with the
// cells in question outlined in OutlineColour on every map, and a legend
// below: the pictures of diff --png and merge --png. Text needs fonts, so
// the picture program runs as a QGuiApplication for --png.

// Magenta: no tile picture holds it, so the outline shows on every tile.
extern const QRgb OutlineColour;

// The outline's width inside the cell's square.
constexpr int OutlineWidth = 3;

QImage ChangePicture(const QList<PicturePanel> &panels, const QList<qint16> &cells, const QString &legend);

// Where panel k's map starts in the picture.
QPoint PanelOrigin(int k);
