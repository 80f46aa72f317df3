#include "mapfile.h"

#include "mapmodel.h"
#include "wholefile.h"

#include <QFile>
#include <QIODevice>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <optional>

namespace {

const char *const Codec = "windows-1252";

// Reads lines within a budget of bytes, so that a file of one endless line
// (a sparse gigabyte, say) is refused after LargestMapFile bytes instead of
// filling the memory. The device is read in blocks, and each line is taken
// from the block it lies in.
class LineReader
{
public:
    explicit LineReader(QIODevice &device) : m_device(device) {}

    // The next line without its CR LF or LF, valid until the next call, or
    // nothing at the end of the file or once the budget is spent (tooLarge()
    // then tells).
    std::optional<QStringView> next()
    {
        qsizetype end = m_buffer.indexOf('\n', m_pos);
        while (end < 0) {
            const qsizetype searched = m_buffer.size() - m_pos;
            if (!fill())
                break;
            end = m_buffer.indexOf('\n', m_pos + searched);
        }
        const qsizetype lineEnd = end < 0 ? m_buffer.size() : end + 1;
        m_used += lineEnd - m_pos;
        if (tooLarge() || lineEnd == m_pos)
            return std::nullopt;
        const QByteArrayView line(m_buffer.constData() + m_pos, lineEnd - m_pos);
        m_pos = lineEnd;
        return decoded(line);
    }

    bool tooLarge() const { return m_used > LargestMapFile; }

private:
    // Appends the next block of the device, dropping the lines already
    // taken; false at the end of the device or past the budget.
    bool fill()
    {
        if (m_used + (m_buffer.size() - m_pos) > LargestMapFile)
            return false;
        m_buffer.remove(0, m_pos);
        m_pos = 0;
        const QByteArray block = m_device.read(BlockSize);
        m_buffer += block;
        return !block.isEmpty();
    }

    QStringView decoded(QByteArrayView line)
    {
        if (line.endsWith('\n'))
            line.chop(1);
        if (line.endsWith('\r'))
            line.chop(1);
        // Windows-1252 is ASCII below 128, and most lines are ASCII only;
        // those are decoded into the same buffer, line after line.
        if (std::all_of(line.begin(), line.end(), [](char c) { return uchar(c) < 0x80; })) {
            m_line.resize(0);
            m_line.append(QLatin1StringView(line));
        } else {
            m_line = m_decoder.decode(line);
        }
        return m_line;
    }

    static constexpr qint64 BlockSize = 64 * 1024;
    QIODevice &m_device;
    QStringDecoder m_decoder{Codec};
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    qint64 m_used = 0;
    QString m_line;
};

// A plain decimal integer: an optional minus sign and digits, within 16 bits.
std::optional<qint16> parseNumber(QStringView field)
{
    const bool negative = field.startsWith(u'-');
    const QStringView digits = negative ? field.mid(1) : field;
    if (digits.isEmpty())
        return std::nullopt;
    int value = 0;
    for (QChar c : digits) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - '0');
        if (value > 32768)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value > 32767)
        return std::nullopt;
    return qint16(value);
}

MapResult failed(MapFailure failure, const QString &reason, int line)
{
    MapResult result;
    result.failure = failure;
    result.reason = reason;
    result.line = line;
    return result;
}

QString badNumber(const char *what, QStringView field)
{
    return QStringLiteral("the %1 \"%2\" is not a whole number from -32768 to 32767.").arg(QLatin1String(what), field);
}

// Where c first stands in text from index from, or -1. A plain search: Qt
// 6.4 looks for one character as for a whole text, which cost the reader a
// fifth of its time.
qsizetype find(QStringView text, char16_t c, qsizetype from = 0)
{
    const auto at = std::find(text.utf16() + from, text.utf16() + text.size(), c);
    return at == text.utf16() + text.size() ? -1 : at - text.utf16();
}

// Parses one cell line into cell, which changes only when the line is good;
// returns why the line cannot be taken, an empty reason for a line of fewer
// than three fields, or nothing.
std::optional<QString> parseCellLine(QStringView line, MapCell &cell)
{
    const qsizetype firstColon = find(line, u':');
    const qsizetype secondColon = firstColon < 0 ? -1 : find(line, u':', firstColon + 1);
    if (secondColon < 0)
        return QString();
    const QStringView typeField = line.first(firstColon);
    const QStringView walkableField = line.sliced(firstColon + 1, secondColon - firstColon - 1);
    const QStringView rest = line.sliced(secondColon + 1);
    // The third field ends at the next ":", unless a "," comes first: then
    // the event starts behind it.
    const auto stop = std::find_if(rest.begin(), rest.end(), [](QChar c) { return c == u':' || c == u','; });
    const bool hasEvent = stop != rest.end() && *stop == u',';
    const QStringView third = rest.first(stop - rest.begin());

    const auto type = parseNumber(typeField);
    if (!type)
        return badNumber("tile type", typeField);
    if (!IsTileType(*type) && *type != EmptyTile)
        return QStringLiteral("the tile type %1 is not 0 to 3 or 5.").arg(*type);
    const auto walkable = parseNumber(walkableField);
    if (!walkable)
        return badNumber("walkable flag", walkableField);

    if (hasEvent) {
        if (third.isEmpty() || third.front() < u'0' || third.front() > u'9')
            return QStringLiteral("the layer in front of the event is not a digit.");
        cell.Layer = qint16(third.front().unicode() - '0');
        // Everything after the first comma of the third field, further colons included.
        cell.Event = rest.sliced(third.size() + 1).toString();
    } else {
        const auto layer = parseNumber(third);
        if (!layer)
            return badNumber("layer", third);
        cell.Layer = *layer;
    }
    cell.FXType = *type;
    cell.Walkable = *walkable;
    return std::nullopt;
}

// The bytes a text takes in the file: Windows-1252 takes one byte a character,
// and the line breaks are dropped.
qint64 textSize(QStringView text)
{
    return text.size() - text.count(u'\r') - text.count(u'\n');
}

qint64 numberSize(qint16 number)
{
    qint64 size = number < 0 ? 2 : 1;
    for (int rest = qAbs(int(number)); rest >= 10; rest /= 10)
        ++size;
    return size;
}

// "FXType:Walkable:Layer", ",Event" for an event, and CR LF.
qint64 cellLineSize(const MapCell &cell, QStringView event)
{
    const qint64 fields = numberSize(cell.FXType) + 1 + numberSize(cell.Walkable) + 1 + numberSize(cell.Layer);
    return fields + (event.isEmpty() ? 0 : 1 + textSize(event)) + 2;
}

// One text of the map (its name, an event) as the file holds it, or nothing
// when the file cannot hold it. Each text has an encoder of its own: half a
// surrogate pair at the end of one text is no character, and must neither
// vanish nor be blamed on the next text.
std::optional<QByteArray> encodedText(const QString &text)
{
    if (!text.isValidUtf16())
        return std::nullopt;
    QStringEncoder encoder(Codec, QStringConverter::Flag::Stateless);
    const QByteArray bytes = encoder.encode(withoutLineBreaks(text));
    if (encoder.hasError())
        return std::nullopt;
    return bytes;
}

// Whether line starts with one of the markers git writes around the two
// sides of a conflict it could not merge.
bool isConflictMarker(QStringView line)
{
    return line.startsWith(u"<<<<<<<") || line.startsWith(u"=======") || line.startsWith(u">>>>>>>");
}

MapResult conflictMarkersAt(int line)
{
    return failed(MapFailure::BadFile, QStringLiteral("The file holds git conflict markers at line %1.").arg(line), line);
}

// The whole file in memory, so that a text the file cannot hold is found
// before anything is written.
MapResult encodeMap(const TileMap &map, QByteArray &content)
{
    const qint64 size = MapFileSize(map);
    if (size > LargestMapFile)
        return failed(MapFailure::Unstorable, MapTooLargeReason(size), 0);
    const auto name = encodedText(map.name);
    if (!name)
        return failed(MapFailure::Unstorable, QStringLiteral("The map name holds a character that a map file cannot store."), 0);
    content = *name + "\r\n";
    content.reserve(size);

    for (qint16 i = 0; i < CellCount; ++i) {
        const MapCell &cell = map.cells[i];
        content += QByteArray::number(cell.FXType) + ':' + QByteArray::number(cell.Walkable) + ':'
                   + QByteArray::number(cell.Layer);
        if (!cell.Event.isEmpty()) {
            const auto event = encodedText(cell.Event);
            if (!event) {
                MapResult result = failed(MapFailure::Unstorable,
                    QStringLiteral("The event of cell %1 holds a character that a map file cannot store.").arg(i), 0);
                result.cell = TilePosition(i);
                return result;
            }
            content += ',' + *event;
        }
        content += "\r\n";
    }
    return {};
}

bool writeAll(QIODevice &device, const QByteArray &content)
{
    return device.write(content) == content.size();
}

} // namespace

QString withoutLineBreaks(QString text)
{
    text.remove(u'\r');
    text.remove(u'\n');
    return text;
}

qint64 MapFileSize(const TileMap &map)
{
    return MapFileSizeWithName(map, map.name);
}

qint64 MapFileSizeWithEvent(const TileMap &map, qint16 i, QStringView event)
{
    const MapCell &cell = map.cells[i];
    return MapFileSize(map) - cellLineSize(cell, cell.Event) + cellLineSize(cell, event);
}

qint64 MapFileSizeWithName(const TileMap &map, QStringView name)
{
    qint64 size = textSize(name) + 2;
    for (const MapCell &cell : map.cells)
        size += cellLineSize(cell, cell.Event);
    return size;
}

QString MapTooLargeReason(qint64 size)
{
    return QStringLiteral("The map would take %1 bytes as a file, more than the %2 MiB (%3 bytes) that a map file "
                          "may take. Shorten its events or its name.")
        .arg(size)
        .arg(LargestMapFile / (1024 * 1024))
        .arg(LargestMapFile);
}

MapResult WriteMap(QIODevice &device, const TileMap &map)
{
    QByteArray content;
    MapResult result = encodeMap(map, content);
    if (result.ok() && !writeAll(device, content)) {
        result.failure = MapFailure::Unwritable;
        result.fileReason = device.errorString();
    }
    return result;
}

MapResult WriteMapFile(const QString &Filename, const TileMap &map)
{
    QByteArray content;
    MapResult result = encodeMap(map, content);
    result.file = Filename;
    if (!result.ok())
        return result;
    result.fileReason = SaveWhole(Filename, content);
    if (!result.fileReason.isEmpty())
        result.failure = MapFailure::Unwritable;
    return result;
}

namespace {

MapResult readLines(LineReader &lines, TileMap &map)
{
    const auto tooLarge = [] {
        return QStringLiteral("The first 289 lines of the file are longer than %1 MiB, far more than a map holds.")
            .arg(LargestMapFile / (1024 * 1024));
    };
    const auto name = lines.next();
    if (lines.tooLarge())
        return failed(MapFailure::BadFile, tooLarge(), 1);
    if (!name)
        return failed(MapFailure::BadFile, QStringLiteral("The file is empty."), 1);
    map.name = name->toString();
    // The name is free text, so a marker there counts only when the cells fail too.
    const bool nameIsMarker = map.name.startsWith(u"<<<<<<<");

    MapResult result;
    for (qint16 i = 0; i < CellCount; ++i) {
        const int lineNumber = i + 2;
        const auto line = lines.next();
        if (lines.tooLarge())
            result = failed(MapFailure::BadFile, tooLarge(), lineNumber);
        else if (!line)
            result = failed(MapFailure::BadFile,
                            QStringLiteral("The file ends after line %1; a map file has 289 lines.").arg(lineNumber - 1),
                            lineNumber);
        else if (const auto reason = parseCellLine(*line, map.cells[i]))
            result = reason->isEmpty()
                         ? failed(MapFailure::ShortLine,
                                  QStringLiteral("the line has fewer than the three fields tile type:walkable flag:layer."),
                                  lineNumber)
                         : failed(MapFailure::BadLine, *reason, lineNumber);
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

// Into a copy, so that a file over the bound leaves the map as it was: a
// map the editor cannot save whole is not loaded in part.
MapResult ReadMap(QIODevice &device, TileMap &map)
{
    LineReader lines(device);
    TileMap read = map;
    MapResult result = readLines(lines, read);
    if (lines.tooLarge())
        result.cellsRead = 0;
    else
        map = std::move(read);
    return result;
}

QString OpenPlainFile(QFile &file)
{
    if (const QString reason = NotPlainFileReason(file.fileName()); !reason.isEmpty())
        return reason;
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    return {};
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
