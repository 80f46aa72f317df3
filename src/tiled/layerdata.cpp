/*
 * Decodes the text of a tile layer into 288 gids, and writes gids as CSV. LayerDecoder chooses a
 * Form by encoding and compression, passes it each piece of text and keeps the first error. A Form
 * carries unfinished numbers or base64 over from one piece to the next, and checks the total in
 * finish(), which has to follow the last add().
 */
#include "layerdata.h"

#include "map/mapmodel.h"

#include <QtEndian>

#include <zlib.h>

#include <optional>

namespace {

// 288 cells of 4 bytes: 1152 bytes.
constexpr qsizetype LayerBytes = CellCount * sizeof(quint32);

QString wrongCount(qsizetype count)
{
    return QStringLiteral("The tile layer holds %1 cells; a Tessellon map has 288.").arg(count);
}

QString tooMany()
{
    return QStringLiteral("The tile layer holds more than the 288 cells of a Tessellon map.");
}

// bytes must hold at least LayerBytes, as the loop does not look at its size. The conversion gives
// the same gids on machines of either byte order.
QList<quint32> gidsOf(const QByteArray &bytes)
{
    QList<quint32> gids;
    for (qsizetype at = 0; at < LayerBytes; at += sizeof(quint32))
        gids << qFromLittleEndian<quint32>(bytes.constData() + at);
    return gids;
}

} // namespace

// One form of layer data. add() takes the pieces in order and returns an error or an empty text;
// finish() sets gids on success alone. LayerDecoder calls neither after an error, so a form need
// not remember one.
class LayerDecoder::Form
{
public:
    virtual ~Form() = default;
    virtual QString add(QStringView text) = 0;
    virtual QString finish(QList<quint32> &gids) = 0;
};

namespace {

// Comma-separated numbers, each with blanks around it as Tiled writes them.
// A number is a few digits; more of a field is never kept.
class CsvForm : public LayerDecoder::Form
{
public:
    QString add(QStringView text) override
    {
        for (QChar c : text) {
            if (c == u',') {
                if (const QString error = endField(); !error.isEmpty())
                    return error;
            } else if (c.isSpace()) {
                // Blanks before a field leave this false, and blanks after it matter only if
                // another character follows, which then puts one blank back into the field.
                m_blankAfter = !m_field.isEmpty();
            } else if (m_field.size() < LongestField) {
                if (m_blankAfter)
                    m_field += u' '; // "1 2" is no number
                m_blankAfter = false;
                m_field += c;
            } else {
                // The rest is dropped, but the flag keeps the shortened field from passing as a
                // number: twenty zeros and a 7 would otherwise read as 0.
                m_tooLong = true;
            }
        }
        return {};
    }

    QString finish(QList<quint32> &gids) override
    {
        // The last number has no comma after it, so its field ends here. Empty text therefore
        // counts as one field, and a comma after the 288th number as the start of a 289th.
        if (const QString error = endField(); !error.isEmpty())
            return error;
        // A wrong count is reported before a wrong field.
        if (m_count != CellCount)
            return wrongCount(m_count);
        if (m_firstWrong)
            return QStringLiteral("The tile layer holds \"%1\", which is not a tile id.").arg(*m_firstWrong);
        gids = m_gids;
        return {};
    }

private:
    // Enough for any tile id and to show what else a field holds.
    static constexpr qsizetype LongestField = 20;

    // Counts the field before reading it, so that the 289th is refused at once. A field that is no
    // tile id is only remembered: m_gids is then short, but finish() returns the error before
    // handing it out.
    QString endField()
    {
        if (++m_count > CellCount)
            return tooMany();
        bool ok = false;
        const quint32 gid = m_field.toUInt(&ok);
        // The first character must be a digit, so a sign, as in "+5", is refused whatever toUInt
        // makes of it.
        if (ok && !m_tooLong && !m_field.isEmpty() && m_field.front().isDigit())
            m_gids << gid;
        else if (!m_firstWrong)
            m_firstWrong = m_field;
        m_field.clear();
        m_blankAfter = false;
        m_tooLong = false;
        return {};
    }

    QString m_field;
    bool m_blankAfter = false;
    bool m_tooLong = false;
    qsizetype m_count = 0;
    // Optional, because the wrong field may itself be empty, as in "1,,2".
    std::optional<QString> m_firstWrong;
    QList<quint32> m_gids;
};

// Base64 with blanks at either end only, decoded a block at a time; the
// bytes go straight into the layer, or through zlib or gzip into it.
class Base64Form : public LayerDecoder::Form
{
public:
    explicit Base64Form(const QString &compression)
        : m_compressed(!compression.isEmpty()), m_gzip(compression == QStringLiteral("gzip"))
    {
        m_bytes.reserve(LayerBytes + 1);
        // Adding 16 to the window bits makes zlib expect a gzip header instead of its own. A
        // constructor cannot return an error, so add() reports a failed start.
        if (m_compressed && inflateInit2(&m_stream, m_gzip ? 16 + MAX_WBITS : MAX_WBITS) != Z_OK)
            m_zlibFailed = true;
    }

    ~Base64Form() override
    {
        // Only a stream that was started may be ended.
        if (m_compressed && !m_zlibFailed)
            inflateEnd(&m_stream);
    }

    QString add(QStringView text) override
    {
        if (m_zlibFailed)
            return QStringLiteral("The layer data cannot be unpacked: zlib does not start.");
        for (QChar c : text) {
            if (c.isSpace()) {
                // Blanks before the data change nothing; after it they set the end, and any
                // further character is malformed.
                m_ended = !m_block.isEmpty() || m_decodedAny;
                continue;
            }
            // Checked before the cast to char below, which would cut a wider character down to
            // some other one.
            if (m_ended || c.unicode() > 0x7f)
                return malformed();
            m_block += char(c.unicode());
            // A full block of 4096 characters decodes to 3072 bytes, so the text itself does not
            // pile up.
            if (m_block.size() == BlockSize) {
                if (const QString error = decodeBlock(); !error.isEmpty())
                    return error;
            }
        }
        return {};
    }

    QString finish(QList<quint32> &gids) override
    {
        // The last block is usually shorter than BlockSize and still waits here; the checks below
        // need its bytes.
        if (const QString error = decodeBlock(); !error.isEmpty())
            return error;
        const QString method = m_gzip ? QStringLiteral("gzip") : QStringLiteral("zlib");
        // Bytes after the end of the stream are nothing Tiled writes; they
        // would be dropped without a word.
        if (m_compressed && m_streamEnded && m_afterStream > 0)
            return QStringLiteral("The %1 layer data goes on for %2 bytes after the end of its stream.")
                .arg(method).arg(m_afterStream);
        if (m_compressed && !m_streamEnded)
            return QStringLiteral("The %1 layer data is damaged or cut short.").arg(method);
        // Bytes that make no whole cell are left out of the count: 1150 bytes are reported as 287
        // cells.
        if (m_bytes.size() != LayerBytes)
            return wrongCount(m_bytes.size() / qsizetype(sizeof(quint32)));
        gids = gidsOf(m_bytes);
        return {};
    }

private:
    // A multiple of 4 characters, so that blocks decode as the whole would.
    static constexpr qsizetype BlockSize = 4096;

    static QString malformed() { return QStringLiteral("The tile layer's base64 data is malformed."); }

    QString decodeBlock()
    {
        if (m_block.isEmpty())
            return {};
        const auto decoded = QByteArray::fromBase64Encoding(m_block, QByteArray::AbortOnBase64DecodingErrors);
        // Padding ends the data; a block after it would be read as more.
        if (!decoded || m_padded)
            return malformed();
        // Has to be noted before the block is cleared.
        m_padded = m_block.endsWith('=');
        m_block.clear();
        m_decodedAny = true;
        return m_compressed ? unpack(*decoded) : store(*decoded);
    }

    // Keeps at most one byte more than the layer. That byte is enough to show that there is too
    // much, and the error it brings ends the decoding, so the room never becomes negative.
    QString store(const QByteArray &bytes)
    {
        m_bytes += bytes.first(qMin(bytes.size(), LayerBytes + 1 - m_bytes.size()));
        return m_bytes.size() > LayerBytes ? tooMany() : QString();
    }

    // Inflates into room for one byte more than the layer, so that a stream
    // that would give more stops there: a small file cannot unpack into a
    // huge one.
    QString unpack(const QByteArray &packed)
    {
        // Blocks after the end are counted, not unpacked, for finish() to report.
        if (m_streamEnded) {
            m_afterStream += packed.size();
            return {};
        }
        // The cast is there because next_in may be declared without const; inflate does not write
        // to its input.
        m_stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(packed.data()));
        m_stream.avail_in = uInt(packed.size());
        const qsizetype before = m_bytes.size();
        // Makes all the room available first, as resizing may move the bytes and next_out must
        // point into the final place. What inflate leaves unused is cut off again below: a full
        // layer leaves 1 of 1153 bytes, and 1152 stay.
        m_bytes.resize(LayerBytes + 1);
        m_stream.next_out = reinterpret_cast<Bytef *>(m_bytes.data() + before);
        m_stream.avail_out = uInt(m_bytes.size() - before);
        const int status = inflate(&m_stream, Z_NO_FLUSH);
        m_bytes.resize(m_bytes.size() - m_stream.avail_out);
        const QString method = m_gzip ? QStringLiteral("gzip") : QStringLiteral("zlib");
        if (m_bytes.size() > LayerBytes)
            return QStringLiteral("The %1 layer data unpacks to more than the 288 cells of a Tessellon map.").arg(method);
        // What is left of this block's input lies after the stream.
        if (status == Z_STREAM_END) {
            m_streamEnded = true;
            // Z_BUF_ERROR means that inflate could not go on without more input, which the next
            // block may bring; if none comes, finish() finds the stream unended. Input cannot be
            // left over here, since that takes a full output, refused above.
            m_afterStream = m_stream.avail_in;
        } else if (status != Z_OK && status != Z_BUF_ERROR) {
            return QStringLiteral("The %1 layer data is damaged or cut short.").arg(method);
        }
        return {};
    }

    const bool m_compressed;
    const bool m_gzip;
    z_stream m_stream{};
    bool m_zlibFailed = false;
    bool m_streamEnded = false;
    qint64 m_afterStream = 0;
    QByteArray m_block;
    bool m_decodedAny = false;
    bool m_ended = false;
    bool m_padded = false;
    QByteArray m_bytes;
};

// Data compressed in a way that is not read, refused with its name.
class UnknownForm : public LayerDecoder::Form
{
public:
    explicit UnknownForm(const QString &compression) : m_compression(compression) {}
    QString add(QStringView) override { return refusal(); }
    QString finish(QList<quint32> &) override { return refusal(); }

private:
    QString refusal() const
    {
        return QStringLiteral("The tile layer is compressed with %1; only zlib and gzip are read.").arg(m_compression);
    }

    QString m_compression;
};

} // namespace

// Any encoding but "csv" is taken as base64, and with "csv" the compression is ignored.
LayerDecoder::LayerDecoder(const QString &encoding, const QString &compression)
{
    if (encoding == QStringLiteral("csv"))
        m_form = std::make_unique<CsvForm>();
    else if (compression.isEmpty() || compression == QStringLiteral("zlib") || compression == QStringLiteral("gzip"))
        m_form = std::make_unique<Base64Form>(compression);
    else
        m_form = std::make_unique<UnknownForm>(compression);
}

// Defined here, where Form is a complete type, as unique_ptr needs to delete it.
LayerDecoder::~LayerDecoder() = default;

// After the first error further pieces are not looked at, and that error stays the answer.
bool LayerDecoder::add(QStringView text)
{
    if (m_error.isEmpty())
        m_error = m_form->add(text);
    return m_error.isEmpty();
}

QString LayerDecoder::finish(QList<quint32> &gids)
{
    // Emptied first, so that the caller gets no gids along with an error.
    gids.clear();
    if (m_error.isEmpty())
        m_error = m_form->finish(gids);
    return m_error;
}

QString DecodeBase64Layer(QStringView text, const QString &compression, QList<quint32> &gids)
{
    LayerDecoder decoder(QStringLiteral("base64"), compression);
    // The result can be ignored: finish() returns the same error.
    decoder.add(text);
    return decoder.finish(gids);
}

QString EncodeCsvLayer(const QList<quint32> &gids)
{
    QString text = QStringLiteral("\n");
    for (qsizetype i = 0; i < gids.size(); ++i) {
        text += QString::number(gids[i]);
        // A row ends after indexes 17, 35 and so on, where i % 18 is 17. The last gid gets no
        // comma, which would start another field.
        if (i + 1 < gids.size())
            text += i % MapColumns == MapColumns - 1 ? QStringLiteral(",\n") : QStringLiteral(",");
    }
    return text + u'\n';
}
