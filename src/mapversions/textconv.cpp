#include "textconv.h"

#include "cellfields.h"
#include "cellnames.h"
#include "printableline.h"
#include "rawmap.h"

#include "map/mapread.h"
#include "map/maptext.h"
#include "map/tilenames.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// Whether a byte becomes something else between the quotes: all but
// printable ASCII, and the backslash and the quote. Without a branch, so
// that a loop over a text vectorises.
quint8 isChanged(quint8 byte)
{
    return (quint8(byte - 0x20) > 0x5e) | (byte == '\\') | (byte == '"');
}

// What each byte of a name or an event becomes between the quotes: its
// character, escaped as QuotedText escapes it, in UTF-8. QuotedText treats
// each character on its own, so the table is made by quoting each byte's
// character, and the file's bytes go to UTF-8 without a text of their own.
struct QuotedBytes
{
    // At most four bytes: "\x81", or a character of three in UTF-8.
    std::array<std::array<char, 4>, 256> bytes;
    std::array<quint8, 256> sizes;
};

const QuotedBytes &quotedBytes()
{
    static const QuotedBytes table = [] {
        QuotedBytes quoted{};
        for (int b = 0; b < 256; ++b) {
            const char byte = char(b);
            const QByteArray text = QuotedText(MapFileText(QByteArrayView(&byte, 1))).toUtf8();
            // Without the quotes around it.
            const QByteArrayView inner = QByteArrayView(text).sliced(1, text.size() - 2);
            Q_ASSERT(inner.size() <= 4);
            Q_ASSERT(!isChanged(quint8(b)) == (inner == QByteArrayView(&byte, 1)));
            std::copy(inner.begin(), inner.end(), quoted.bytes[b].begin());
            quoted.sizes[b] = quint8(inner.size());
        }
        return quoted;
    }();
    return table;
}

// The most bytes putQuoted writes for bytes.
qsizetype mostQuoted(QByteArrayView bytes)
{
    return 2 + 4 * bytes.size();
}

// The text of bytes, quoted as QuotedText quotes it, in UTF-8.
char *putQuoted(char *at, QByteArrayView bytes)
{
    *at++ = '"';
    // Most texts stay as they are: they are copied and tested in one pass
    // to the end, which vectorises, and written again through the table
    // when some byte becomes something else.
    quint8 changed = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        at[i] = bytes[i];
        changed |= isChanged(quint8(bytes[i]));
    }
    if (!changed) {
        at += bytes.size();
    } else {
        // Four bytes copied for every byte, however many it takes: one copy
        // of a fixed size and no branch.
        const QuotedBytes &quoted = quotedBytes();
        for (const char c : bytes) {
            const quint8 b = quint8(c);
            std::memcpy(at, quoted.bytes[b].data(), 4);
            at += quoted.sizes[b];
        }
    }
    *at++ = '"';
    return at;
}

// The text, its lines written straight into its bytes: each line asks for
// room for the most it may take, line end included, and the bytes grow
// only when that is not there. Appending a line's pieces one by one took as
// long as the rest of textconv.
class LineBuffer
{
public:
    explicit LineBuffer(qsizetype size) : m_bytes(size, Qt::Uninitialized) {}

    // put writes the line from the pointer it is given, and returns its end.
    template <typename Put>
    void appendLine(qsizetype most, Put put)
    {
        if (m_bytes.size() - m_used < most)
            m_bytes.resize(std::max(2 * m_bytes.size(), m_used + most));
        char *end = put(m_bytes.data() + m_used);
        *end++ = '\n';
        m_used = end - m_bytes.constData();
    }

    QByteArray take()
    {
        m_bytes.truncate(m_used);
        return std::move(m_bytes);
    }

private:
    QByteArray m_bytes;
    qsizetype m_used = 0;
};

char *put(char *at, std::string_view text)
{
    return std::copy(text.begin(), text.end(), at);
}

char *put(char *at, int number)
{
    return std::to_chars(at, at + 8, number).ptr;
}

// A tile's name: words of ASCII, or a number. The types' names are made
// once: made for every cell, they took a tenth of textconv.
char *putTile(char *at, qint16 type)
{
    static const auto names = [] {
        std::array<std::string, EmptyTile + 1> bytes;
        for (qint16 t = 0; t <= EmptyTile; ++t)
            bytes[t] = TileTypeName(t).toStdString();
        return bytes;
    }();
    if (type >= 0 && type <= EmptyTile)
        return put(at, names[type]);
    return put(at, TileTypeName(type).toStdString());
}

// ", walkable ", ", layer ", ", event ": the fields named as cellfields.h
// names them, the texts made once.
std::string_view fieldStart(CellField field)
{
    static const auto starts = [] {
        std::array<std::string, CellFields.size()> texts;
        for (const CellField f : CellFields)
            texts[size_t(f)] = std::string(", ") + FieldName(f) + ' ';
        return texts;
    }();
    return starts[size_t(field)];
}

// The most a cell's line takes but its event: "cell 287 (column 17, row 15,
// line 289): snow and ice, walkable -32768, layer -32768, event " and the
// line end.
constexpr qsizetype MostCellStart = 96;

// "cell 40 (column 4, row 2, line 42): sand, walkable 1, layer 1, event
// "MSG=Welcome"": the cell named as diff and the merge's conflicts name it
// (CellLabel), so that a search for it finds it in all three.
void appendCell(LineBuffer &out, qint16 cell, const MapFileCell &fields)
{
    out.appendLine(MostCellStart + mostQuoted(fields.Event), [cell, &fields](char *at) {
        const CellPosition position = TilePosition(cell);
        at = put(put(put(put(at, "cell "), cell), " (column "), position.column);
        at = put(put(put(put(at, ", row "), position.row), ", line "), CellLine(cell));
        at = putTile(put(at, "): "), fields.FXType);
        at = put(put(at, fieldStart(CellField::Walkable)), fields.Walkable);
        at = put(put(at, fieldStart(CellField::Layer)), fields.Layer);
        return fields.Event.isEmpty() ? at : putQuoted(put(at, fieldStart(CellField::Event)), fields.Event);
    });
}

// Why the map cannot be read, without the file's name: git hands textconv
// a temporary file, and the same map must always give the same text.
QString reasonOf(const MapResult &result)
{
    const QString reason = result.reason.isEmpty() ? result.fileReason : result.reason;
    return result.line > 0 ? QStringLiteral("line %1: %2").arg(result.line).arg(reason) : reason;
}

// The lines of a file that is no map: the reason, then the file's lines;
// or, for a file whose lines are not shown, the reason and what tells one
// such file from another.
QByteArray unreadableText(const QByteArray &content, const MapResult &read, const Fingerprint &pastBound)
{
    // The reason may quote the file's bytes.
    const QString reasonLine = QStringLiteral("(not a readable map) ") + PrintableLine(reasonOf(read));
    const auto withFingerprint = [&](const QString &kind, const Fingerprint &bytes) {
        return (reasonLine + QStringLiteral(" %1 of %2 bytes, SHA-256 %3.\n")
                                 .arg(kind)
                                 .arg(bytes.size())
                                 .arg(QString::fromLatin1(bytes.sha256())))
            .toUtf8();
    };
    if (pastBound.size() > 0)
        return withFingerprint(QStringLiteral("A file"), pastBound);
    if (content.contains('\0')) {
        Fingerprint binary;
        binary.add(content);
        return withFingerprint(QStringLiteral("A binary file"), binary);
    }
    return (reasonLine + u'\n').toUtf8() + content;
}

} // namespace

QByteArray MapAsText(const QByteArray &content, const MapResult &readFile, const Fingerprint &pastBound)
{
    MapFileFields map;
    const MapResult read = readFile.ok() ? ReadMapFields(content, map) : readFile;
    if (!read.ok())
        return unreadableText(content, read, pastBound);
    // Each line takes about as many bytes as the cell's line in the file,
    // and some forty more; twice the file's bytes leave the room that each
    // line asks for, for most maps without growing.
    LineBuffer text(2 * content.size() + MostCellStart * (CellCount + 1));
    const std::string_view nameStart = "name: ";
    text.appendLine(nameStart.size() + mostQuoted(*map.name) + 1,
                    [&](char *at) { return putQuoted(put(at, nameStart), *map.name); });
    for (qint16 i = 0; i < CellCount; ++i)
        appendCell(text, i, map.cells[i]);
    return text.take();
}

QByteArray TextOfInput(const QString &fileName)
{
    QByteArray content;
    Fingerprint pastBound;
    const MapResult read = ReadMapInput(fileName, content, [&](QByteArrayView bytes) { pastBound.add(bytes); });
    return MapAsText(content, read, pastBound);
}
