#pragma once

#include "tessellon-map/pictures.h"

#include "map/mapmodel.h"
#include "render/cellmarks.h"

#include <QImage>
#include <QList>
#include <QStringList>

// Maps side by side as render draws them, each under its caption, and the
// legend's lines below: the pictures of diff --png and merge --png. The
// cells in question are outlined and numbered on every map in their order
// (render/cellmarks.h), and on each the fields in which the maps differ
// there are marked, so that a cell looks different wherever its values do.
// Text needs fonts, so the picture program runs as a QGuiApplication for
// --png.
QImage ChangePicture(const QList<PicturePanel> &panels, const QList<qint16> &cells, const QStringList &legend);

// Where panel k's map starts in the picture.
QPoint PanelOrigin(int k);

// Where line k of the legend is written, in a picture pictureWidth wide.
QRect LegendLineRect(int pictureWidth, int k);
