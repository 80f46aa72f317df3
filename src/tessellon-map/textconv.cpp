#include "textconv.h"

#include "cellnames.h"
#include "complain.h"
#include "output.h"
#include "rawmap.h"

#include "map/mapfile.h"

#include <QStringEncoder>

#include <algorithm>
#include <charconv>
#include <string_view>

namespace {

// Appends text in UTF-8, without a QByteArray of its own.
void appendUtf8(QByteArray &out, QStringView text)
{
    const qsizetype used = out.size();
    out.resize(used + 3 * text.size());
    QStringEncoder encoder(QStringEncoder::Utf8);
    out.truncate(encoder.appendToBuffer(out.data() + used, text) - out.constData());
}

void appendQuoted(QByteArray &out, const QString &text)
{
    if (IsPlainText(text)) {
        out += '"';
        appendUtf8(out, text);
        out += '"';
    } else {
        appendUtf8(out, QuotedText(text));
    }
}

// The start of a cell's line is put together in a buffer on the stack
// and appended once: appending its pieces one by one took as long as the
// rest of textconv.
char *put(char *at, std::string_view text)
{
    return std::copy(text.begin(), text.end(), at);
}

char *put(char *at, int number)
{
    return std::to_chars(at, at + 8, number).ptr;
}

// number right-aligned in two places, as the cells' columns and rows line up.
char *putTwoPlaces(char *at, int number)
{
    if (number < 10)
        *at++ = ' ';
    return put(at, number);
}

// A tile's name: words of ASCII, or a number.
char *putTile(char *at, qint16 type)
{
    const QString name = TileName(type);
    for (const QChar c : name)
        *at++ = char(c.unicode());
    return at;
}

// "column  4 row  2: sand, walkable 1, layer 1, event "MSG=Welcome"".
void appendCell(QByteArray &out, qint16 cell, const MapCell &fields)
{
    const CellPosition position = TilePosition(cell);
    char start[96];
    char *at = putTwoPlaces(put(start, "column "), position.column);
    at = putTile(put(putTwoPlaces(put(at, " row "), position.row), ": "), fields.FXType);
    at = put(put(put(put(at, ", walkable "), fields.Walkable), ", layer "), fields.Layer);
    if (!fields.Event.isEmpty()) {
        out.append(start, put(at, ", event ") - start);
        appendQuoted(out, fields.Event);
        out += '\n';
    } else {
        *at++ = '\n';
        out.append(start, at - start);
    }
}

// Why the map cannot be read, without the file's name: git hands textconv
// a temporary file, and the same map must always give the same text.
QString reasonOf(const MapResult &result)
{
    const QString reason = result.reason.isEmpty() ? result.fileReason : result.reason;
    return result.line > 0 ? QStringLiteral("line %1: %2").arg(result.line).arg(reason) : reason;
}

} // namespace

QByteArray MapAsText(const QByteArray &content, const MapResult &readFile)
{
    TileMap map;
    const MapResult read = readFile.ok() ? ReadMapBytes(content, map) : readFile;
    if (!read.ok())
        return QStringLiteral("(not a readable map) %1\n").arg(reasonOf(read)).toUtf8() + content;
    // Each line takes about as many bytes as the cell's line in the file,
    // and some forty more.
    QByteArray text;
    text.reserve(content.size() + 48 * (CellCount + 1));
    text += "name: ";
    appendQuoted(text, map.name);
    text += '\n';
    for (qint16 i = 0; i < CellCount; ++i)
        appendCell(text, i, map.cells[i]);
    return text;
}

int TextConvCommand(const QString &fileName)
{
    QByteArray content;
    const MapResult read = ReadBoundedFile(fileName, content);
    const QString error = Deliver(StandardOutput, MapAsText(content, read));
    if (error.isEmpty())
        return 0;
    Complain(error);
    return 1;
}
