#include "mapread.h"

#include "mapsize.h"
#include "maptext.h"
#include "plainfile.h"

#include <QFile>
#include <QIODevice>

#include <algorithm>
#include <cstring>

namespace {

// The most lines the reader looks at: the name and one line a cell.
constexpr qsizetype MapFileLines = CellCount + 1;

// The bytes of device that the reader may look at: up to the end of the
// last line of a map, or until they pass LargestMapFile, so that a file of
// one endless line (a sparse gigabyte, say) is refused after the bound
// instead of filling the memory.
QByteArray mapBytes(QIODevice &device)
{
    constexpr qint64 BlockSize = 64 * 1024;
    QByteArray bytes;
    qsizetype lineEnds = 0;
    while (lineEnds < MapFileLines && bytes.size() <= LargestMapFile) {
        // A file says how much it holds: a map file is read whole at once,
        // without a block of mostly unused memory. A device that does not
        // say is read in blocks.
        const qint64 available = device.bytesAvailable();
        const qint64 block = available > 0 ? std::min(available, BlockSize) : BlockSize;
        const qsizetype used = bytes.size();
        bytes.resize(used + block);
        const qint64 got = device.read(bytes.data() + used, block);
        bytes.truncate(used + std::max<qint64>(got, 0));
        if (got <= 0)
            break;
        lineEnds += std::count(bytes.cbegin() + used, bytes.cend(), '\n');
    }
    return bytes;
}

// Where c first stands in bytes from index from, or -1. Qt 6.4's indexOf
// of one byte goes through its search for a whole text; memchr is faster.
qsizetype find(QByteArrayView bytes, char c, qsizetype from)
{
    if (from >= bytes.size())
        return -1;
    const void *at = std::memchr(bytes.data() + from, c, bytes.size() - from);
    return at ? static_cast<const char *>(at) - bytes.data() : -1;
}

// The lines of a file's bytes, one after another, within the budget of
// LargestMapFile: a line that ends past it is refused.
class LineCursor
{
public:
    explicit LineCursor(QByteArrayView bytes) : m_bytes(bytes) {}

    // The next line without its CR LF or LF, valid as long as the bytes,
    // or nothing at their end or once the budget is spent (tooLarge() then
    // tells).
    std::optional<QByteArrayView> next()
    {
        const qsizetype end = find(m_bytes, '\n', m_pos);
        const qsizetype lineEnd = end < 0 ? m_bytes.size() : end + 1;
        m_tooLarge = lineEnd > LargestMapFile;
        if (m_tooLarge || lineEnd == m_pos)
            return std::nullopt;
        m_whole = m_bytes.sliced(m_pos, lineEnd - m_pos);
        m_pos = lineEnd;
        QByteArrayView line = m_whole;
        if (line.endsWith('\n'))
            line.chop(1);
        if (line.endsWith('\r'))
            line.chop(1);
        return line;
    }

    // The line next() returned last, its line end included.
    QByteArrayView whole() const { return m_whole; }

    bool tooLarge() const { return m_tooLarge; }

private:
    QByteArrayView m_bytes;
    qsizetype m_pos = 0;
    QByteArrayView m_whole;
    bool m_tooLarge = false;
};

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// parseNumber of a field that is not a single digit.
bool parseLongerNumber(QByteArrayView field, qint16 &number)
{
    const bool negative = field.startsWith('-');
    const QByteArrayView digits = negative ? field.sliced(1) : field;
    if (digits.isEmpty())
        return false;
    int value = 0;
    for (const char c : digits) {
        if (!isDigit(c))
            return false;
        value = value * 10 + (c - '0');
        if (value > 32768)
            return false;
    }
    if (negative)
        value = -value;
    if (value > 32767)
        return false;
    number = qint16(value);
    return true;
}

// Reads a plain decimal integer into number: an optional minus sign and
// digits, within 16 bits; false for anything else. Returned as an optional,
// the number was written in two parts and read back whole, which stalled
// the processor on every field; and a call for every field took a fifth of
// the reader's time.
Q_ALWAYS_INLINE bool parseNumber(QByteArrayView field, qint16 &number)
{
    // Most fields are one digit.
    if (field.size() == 1 && isDigit(field.front())) {
        number = qint16(field.front() - '0');
        return true;
    }
    return parseLongerNumber(field, number);
}

QString badNumber(const char *what, QByteArrayView field)
{
    return QStringLiteral("the %1 \"%2\" is not a whole number from -32768 to 32767.")
        .arg(QLatin1String(what), MapFileText(field));
}

// Reads a line as the editor writes nearly every one, three digits with or
// without an event ("1:0:1", "1:0:1,MSG=Hi"), of a tile type the map
// knows, into cell; false for any other line, which the full parse takes
// and reads the same way. Without a search, this is a third of the cost.
bool parsePlainCellLine(QByteArrayView line, MapFileCell &cell)
{
    if (line.size() < 5 || (line.size() > 5 && line[5] != ','))
        return false;
    const char *c = line.data();
    if (!isDigit(c[0]) || c[1] != ':' || !isDigit(c[2]) || c[3] != ':' || !isDigit(c[4]))
        return false;
    const qint16 type = qint16(c[0] - '0');
    if (!IsTileType(type) && type != EmptyTile)
        return false;
    cell.FXType = type;
    cell.Walkable = qint16(c[2] - '0');
    cell.Layer = qint16(c[4] - '0');
    cell.hasEvent = line.size() > 5;
    cell.Event = cell.hasEvent ? line.sliced(6) : QByteArrayView();
    return true;
}

// Parses one cell line into cell, which changes only when the line is good;
// returns why the line cannot be taken, an empty reason for a line of fewer
// than three fields, or nothing.
std::optional<QString> parseCellLine(QByteArrayView line, MapFileCell &cell)
{
    if (parsePlainCellLine(line, cell))
        return std::nullopt;
    // The colons stand a few bytes in: a plain loop finds them sooner than
    // a call of memchr.
    const auto colon = [line](qsizetype from) {
        const auto at = std::find(line.begin() + from, line.end(), ':');
        return at == line.end() ? qsizetype(-1) : at - line.begin();
    };
    const qsizetype firstColon = colon(0);
    const qsizetype secondColon = firstColon < 0 ? -1 : colon(firstColon + 1);
    if (secondColon < 0)
        return QString();
    const QByteArrayView typeField = line.first(firstColon);
    const QByteArrayView walkableField = line.sliced(firstColon + 1, secondColon - firstColon - 1);
    const QByteArrayView rest = line.sliced(secondColon + 1);
    // The third field ends at the next ":", unless a "," comes first: then
    // the event starts behind it.
    const auto stop = std::find_if(rest.begin(), rest.end(), [](char c) { return c == ':' || c == ','; });
    const bool hasEvent = stop != rest.end() && *stop == ',';
    const QByteArrayView third = rest.first(stop - rest.begin());

    qint16 type = 0;
    if (!parseNumber(typeField, type))
        return badNumber("tile type", typeField);
    if (!IsTileType(type) && type != EmptyTile)
        return QStringLiteral("the tile type %1 is not 0 to 3 or 5.").arg(type);
    qint16 walkable = 0;
    if (!parseNumber(walkableField, walkable))
        return badNumber("walkable flag", walkableField);

    if (hasEvent) {
        if (third.isEmpty() || !isDigit(third.front()))
            return QStringLiteral("the layer in front of the event is not a digit.");
        cell.Layer = qint16(third.front() - '0');
        // Everything after the first comma of the third field, further colons included.
        cell.Event = rest.sliced(third.size() + 1);
    } else {
        qint16 layer = 0;
        if (!parseNumber(third, layer))
            return badNumber("layer", third);
        cell.Layer = layer;
        cell.Event = {};
    }
    cell.hasEvent = hasEvent;
    cell.FXType = type;
    cell.Walkable = walkable;
    return std::nullopt;
}

// Whether line starts with one of the markers git writes around the two
// sides of a conflict it could not merge.
bool isConflictMarker(QByteArrayView line)
{
    return line.startsWith("<<<<<<<") || line.startsWith("=======") || line.startsWith(">>>>>>>");
}

MapResult conflictMarkersAt(int line)
{
    return MapFailed(MapFailure::BadFile, QStringLiteral("The file holds git conflict markers at line %1.").arg(line), line);
}

MapResult readLines(LineCursor &lines, MapFileFields &fields)
{
    const auto tooLarge = [] {
        return QStringLiteral("The first 289 lines of the file are longer than %1 MiB, far more than a map holds.")
            .arg(LargestMapFile / (1024 * 1024));
    };
    const auto name = lines.next();
    if (lines.tooLarge())
        return MapFailed(MapFailure::BadFile, tooLarge(), 1);
    if (!name)
        return MapFailed(MapFailure::BadFile, QStringLiteral("The file is empty."), 1);
    fields.name = *name;
    fields.lines[0] = lines.whole();
    // The name is free text, so a marker there counts only when the cells fail too.
    const bool nameIsMarker = name->startsWith("<<<<<<<");

    MapResult result;
    for (qint16 i = 0; i < CellCount; ++i) {
        const int lineNumber = i + 2;
        const auto line = lines.next();
        if (line)
            fields.lines[i + 1] = lines.whole();
        if (lines.tooLarge())
            result = MapFailed(MapFailure::BadFile, tooLarge(), lineNumber);
        else if (!line)
            result = MapFailed(MapFailure::BadFile,
                            QStringLiteral("The file ends after line %1; a map file has 289 lines.").arg(lineNumber - 1),
                            lineNumber);
        else if (const auto reason = parseCellLine(*line, fields.cells[i]))
            result = reason->isEmpty()
                         ? MapFailed(MapFailure::ShortLine,
                                  QStringLiteral("the line has fewer than the three fields tile type:walkable flag:layer."),
                                  lineNumber)
                         : MapFailed(MapFailure::BadLine, *reason, lineNumber);
        if (!result.ok() && line && isConflictMarker(*line))
            result = conflictMarkersAt(lineNumber);
        else if (!result.ok() && nameIsMarker)
            result = conflictMarkersAt(1);
        if (!result.ok()) {
            result.cellsRead = i;
            return result;
        }
    }
    result.cellsRead = CellCount;
    return result;
}

} // namespace

// A file over the bound leaves the fields as they were made: a map the
// editor cannot save whole is not loaded in part.
MapResult ReadMapFields(QByteArrayView content, MapFileFields &fields)
{
    LineCursor lines(content);
    MapResult result = readLines(lines, fields);
    if (lines.tooLarge()) {
        fields = MapFileFields();
        result.cellsRead = 0;
    }
    return result;
}

MapResult ReadMapBytes(QByteArrayView content, TileMap &map)
{
    MapFileFields fields;
    const MapResult result = ReadMapFields(content, fields);
    if (fields.name)
        map.name = MapFileText(*fields.name);
    for (qint16 i = 0; i < result.cellsRead; ++i)
        ApplyMapFileCell(fields.cells[i], map.cells[i]);
    return result;
}

void ApplyMapFileCell(const MapFileCell &read, MapCell &cell)
{
    cell.Walkable = read.Walkable;
    cell.FXType = read.FXType;
    cell.Layer = read.Layer;
    if (read.hasEvent)
        cell.Event = MapFileText(read.Event);
}

MapResult ReadMap(QIODevice &device, TileMap &map)
{
    return ReadMapBytes(mapBytes(device), map);
}

MapResult ReadMapFile(const QString &Filename, TileMap &map)
{
    QFile file(Filename);
    MapResult result;
    result.fileReason = OpenPlainFile(file);
    if (result.fileReason.isEmpty())
        result = ReadMap(file, map);
    else
        result.failure = MapFailure::Unreadable;
    result.file = Filename;
    return result;
}
