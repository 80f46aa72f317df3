#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

// The cells of a tile layer as Tiled stores them: global tile ids, row by
// row, as comma-separated numbers, or as little-endian 32-bit numbers in
// base64, uncompressed or compressed with zlib or gzip. Each decoder takes
// exactly the 288 cells of a Tessellon map and returns why it cannot, or
// nothing.

QString DecodeCsvLayer(QStringView text, QList<quint32> &gids);

// compression: empty, "zlib", "gzip" ("zstd" and others are refused).
QString DecodeBase64Layer(QByteArrayView text, const QString &compression, QList<quint32> &gids);

// The gids as Tiled writes them in CSV, one map row per line.
QString EncodeCsvLayer(const QList<quint32> &gids);
