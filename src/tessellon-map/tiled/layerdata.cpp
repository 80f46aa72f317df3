/*
 * Converts the cells of a tile layer between their stored text and a list of global tile ids.
 * Base64 text is decoded, inflated by inflateLayer if compressed, and checked for its length
 * before the numbers are read; CSV text is split and parsed field by field. Both decoders clear
 * gids first and return an empty text on success. Callers should use gids only then, since a bad
 * CSV field leaves the ids before it in the list.
 */
#include "layerdata.h"

#include "map/mapmodel.h"

#include <QtEndian>

#include <zlib.h>

namespace {

// 288 cells of 4 bytes each make 1152 bytes.
constexpr qsizetype LayerBytes = CellCount * sizeof(quint32);

QString wrongCount(qsizetype count)
{
    return QStringLiteral("The tile layer holds %1 cells; a Tessellon map has 288.").arg(count);
}

// Inflates a zlib or gzip stream that must hold exactly the bytes of one
// layer; a stream that would give more stops there, so a small file cannot
// unpack into a huge one.
QString inflateLayer(const QByteArray &packed, bool gzip, QByteArray &bytes)
{
    z_stream stream{};
    // Adding 16 to the window bits makes zlib expect a gzip header and trailer in place of its
    // own.
    if (inflateInit2(&stream, gzip ? 16 + MAX_WBITS : MAX_WBITS) != Z_OK)
        return QStringLiteral("The layer data cannot be unpacked: zlib does not start.");
    bytes.resize(LayerBytes + 1); // one byte more shows data beyond the layer
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(packed.data()));
    stream.avail_in = uInt(packed.size());
    stream.next_out = reinterpret_cast<Bytef *>(bytes.data());
    stream.avail_out = uInt(bytes.size());
    const int status = inflate(&stream, Z_FINISH);
    // An exact layer leaves one byte of the buffer unused: 1153 - 1 = 1152.
    const qsizetype produced = bytes.size() - stream.avail_out;
    const uInt unread = stream.avail_in;
    inflateEnd(&stream);
    bytes.resize(produced);
    const QString method = gzip ? QStringLiteral("gzip") : QStringLiteral("zlib");
    // Bytes after the end of the stream are nothing Tiled writes; they would
    // be dropped without a word.
    if (status == Z_STREAM_END && unread > 0)
        return QStringLiteral("The %1 layer data goes on for %2 bytes after the end of its stream.").arg(method).arg(unread);
    // A stream that ends properly may still be too short; DecodeBase64Layer finds that by the size
    // of bytes.
    if (status == Z_STREAM_END)
        return {};
    // A full buffer means the stream had more to give. The same status with room left means the
    // input ran out, which counts as cut short below.
    if (status == Z_BUF_ERROR && stream.avail_out == 0)
        return QStringLiteral("The %1 layer data unpacks to more than the 288 cells of a Tessellon map.").arg(method);
    return QStringLiteral("The %1 layer data is damaged or cut short.").arg(method);
}

} // namespace

QString DecodeCsvLayer(QStringView text, QList<quint32> &gids)
{
    gids.clear();
    const QList<QStringView> fields = text.trimmed().split(u',');
    // Empty fields count, so a comma after the last cell makes 289 fields and is refused.
    if (fields.size() != CellCount)
        return wrongCount(fields.size());
    for (QStringView field : fields) {
        bool ok = false;
        const QStringView number = field.trimmed();
        const quint32 gid = number.toUInt(&ok);
        // toUInt would accept "+5", so the first character must be a digit. The test for an empty
        // field comes before front(), which needs a character.
        if (!ok || number.isEmpty() || !number.front().isDigit())
            return QStringLiteral("The tile layer holds \"%1\", which is not a tile id.").arg(field.left(20));
        gids << gid;
    }
    return {};
}

QString DecodeBase64Layer(QByteArrayView text, const QString &compression, QList<quint32> &gids)
{
    gids.clear();
    const bool gzip = compression == QStringLiteral("gzip");
    if (!compression.isEmpty() && !gzip && compression != QStringLiteral("zlib"))
        return QStringLiteral("The tile layer is compressed with %1; only zlib and gzip are read.").arg(compression);
    // Without the abort option, characters outside the base64 alphabet would be skipped and
    // damaged data decoded as if whole.
    const auto decoded = QByteArray::fromBase64Encoding(text.trimmed().toByteArray(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return QStringLiteral("The tile layer's base64 data is malformed.");
    QByteArray bytes = *decoded;
    if (!compression.isEmpty()) {
        const QString error = inflateLayer(*decoded, gzip, bytes);
        if (!error.isEmpty())
            return error;
    }
    if (bytes.size() != LayerBytes)
        return wrongCount(bytes.size() / qsizetype(sizeof(quint32)));
    // The length check above guarantees four bytes for each read. The bytes 05 00 00 00 give 5
    // whatever the byte order of the machine.
    for (qsizetype at = 0; at < LayerBytes; at += sizeof(quint32))
        gids << qFromLittleEndian<quint32>(bytes.constData() + at);
    return {};
}

QString EncodeCsvLayer(const QList<quint32> &gids)
{
    QString text = QStringLiteral("\n");
    for (qsizetype i = 0; i < gids.size(); ++i) {
        text += QString::number(gids[i]);
        // The last cell gets no comma, so DecodeCsvLayer counts the same number of cells when it
        // reads the text back.
        if (i + 1 < gids.size())
            text += i % MapColumns == MapColumns - 1 ? QStringLiteral(",\n") : QStringLiteral(",");
    }
    return text + u'\n';
}
