#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

#include <memory>

// The cells of a tile layer as Tiled stores them: global tile ids, row by
// row, as comma-separated numbers, or as little-endian 32-bit numbers in
// base64, uncompressed or compressed with zlib or gzip.

// Takes the text of a layer's data piece by piece, as a reader meets it, and
// keeps no more than the cells: a layer whose data goes on past the 288th
// cell is refused there, however long the text, and nothing of the text is
// kept but the piece of a number or of base64 that a piece ends in.
class LayerDecoder
{
public:
    // encoding "csv", without compression, or "base64" with compression
    // empty, "zlib" or "gzip" (others are refused).
    LayerDecoder(const QString &encoding, const QString &compression);
    ~LayerDecoder();

    // Takes the next piece of text; false once the data is refused.
    bool add(QStringView text);

    // The 288 gids once all text is added, or why the data is refused.
    QString finish(QList<quint32> &gids);

    // How one form of data is read (layerdata.cpp).
    class Form;

private:
    std::unique_ptr<Form> m_form;
    QString m_error;
};

// The whole base64 text of a layer's data at once, through LayerDecoder.
QString DecodeBase64Layer(QStringView text, const QString &compression, QList<quint32> &gids);

// The gids as Tiled writes them in CSV, one map row per line.
QString EncodeCsvLayer(const QList<quint32> &gids);
