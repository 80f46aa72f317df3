#pragma once

#include "tessellon-map/pictures.h"

// The tool's pictures drawn with Qt GUI: render's with the editor's pixels
// (render/mappicture.h), the change pictures of --png (changepicture.h).
class DrawnPictures : public Pictures
{
public:
    QByteArray mapPng(const TileMap &map, int factor, int size) const override;
    QByteArray changesPng(const QList<PicturePanel> &panels, const QList<qint16> &cells,
                          const QStringList &legend) const override;
};
