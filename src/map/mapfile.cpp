#include "mapfile.h"

#include "mapmodel.h"
#include "wholefile.h"

#include <QFile>
#include <QIODevice>
#include <QStringDecoder>
#include <QStringEncoder>

#include <optional>

namespace {

const char *const Codec = "windows-1252";

// Reads lines within a budget of bytes, so that a file of one endless line
// (a sparse gigabyte, say) is refused after LargestMapText bytes instead of
// filling the memory.
class LineReader
{
public:
    explicit LineReader(QIODevice &device) : m_device(device) {}

    // The next line without its CR LF or LF, or nothing at the end of the
    // file or once the budget is spent (tooLarge() then tells).
    std::optional<QString> next()
    {
        if (m_device.atEnd())
            return std::nullopt;
        QByteArray line;
        do {
            // readLine keeps one byte of maxSize for a terminating NUL.
            const qint64 n = m_device.readLine(m_chunk.data(), qMin<qint64>(m_chunk.size(), m_left + 2));
            if (n <= 0)
                break;
            line.append(m_chunk.constData(), n);
            m_left -= n;
        } while (m_left >= 0 && !line.endsWith('\n') && !m_device.atEnd());
        if (tooLarge())
            return std::nullopt;
        if (line.endsWith('\n'))
            line.chop(1);
        if (line.endsWith('\r'))
            line.chop(1);
        return m_decoder.decode(line);
    }

    bool tooLarge() const { return m_left < 0; }

private:
    QIODevice &m_device;
    QStringDecoder m_decoder{Codec};
    qint64 m_left = LargestMapText;
    QByteArray m_chunk{16 * 1024, Qt::Uninitialized};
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

// Parses one cell line into cell, which changes only when the line is good;
// returns why the line cannot be taken, an empty reason for a line of fewer
// than three fields, or nothing.
std::optional<QString> parseCellLine(const QString &line, MapCell &cell)
{
    const QStringList fields = line.isEmpty() ? QStringList() : line.split(u':');
    if (fields.size() < 3)
        return QString();

    const auto type = parseNumber(fields[0]);
    if (!type)
        return badNumber("tile type", fields[0]);
    if ((*type < 0 || *type > 3) && *type != EmptyTile)
        return QStringLiteral("the tile type %1 is not 0 to 3 or 5.").arg(*type);
    const auto walkable = parseNumber(fields[1]);
    if (!walkable)
        return badNumber("walkable flag", fields[1]);

    const QString &third = fields[2];
    if (Contains(third, QStringLiteral(",")) == 1) {
        if (third.front() < u'0' || third.front() > u'9')
            return QStringLiteral("the layer in front of the event is not a digit.");
        cell.Layer = qint16(third.front().unicode() - '0');
        // Everything after the first comma of the third field, further colons included.
        const qsizetype thirdStart = fields[0].size() + fields[1].size() + 2;
        cell.Event = line.mid(thirdStart + third.indexOf(u',') + 1);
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

// The whole file in memory, so that a text the file cannot hold is found
// before anything is written.
MapResult encodeMap(const TileMap &map, QByteArray &content)
{
    QStringEncoder encoder(Codec);
    content = encoder.encode(withoutLineBreaks(map.name));
    if (encoder.hasError())
        return failed(MapFailure::Unstorable, QStringLiteral("The map name holds a character that a map file cannot store."), 0);
    content += "\r\n";

    for (qint16 i = 0; i < CellCount; ++i) {
        const MapCell &cell = map.cells[i];
        content += QByteArray::number(cell.FXType) + ':' + QByteArray::number(cell.Walkable) + ':'
                   + QByteArray::number(cell.Layer);
        if (!cell.Event.isEmpty()) {
            content += ',' + encoder.encode(withoutLineBreaks(cell.Event));
            if (encoder.hasError()) {
                MapResult result = failed(MapFailure::Unstorable,
                    QStringLiteral("The event of cell %1 holds a character that a map file cannot store.").arg(i), 0);
                result.cell = TilePosition(i);
                return result;
            }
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

MapResult ReadMap(QIODevice &device, TileMap &map)
{
    const QString tooLarge = QStringLiteral("The first 289 lines of the file are longer than %1 MiB, far more than a map holds.")
                                 .arg(LargestMapText / (1024 * 1024));
    LineReader lines(device);
    const auto name = lines.next();
    if (lines.tooLarge())
        return failed(MapFailure::BadFile, tooLarge, 1);
    if (!name)
        return failed(MapFailure::BadFile, QStringLiteral("The file is empty."), 1);
    map.name = *name;

    MapResult result;
    for (qint16 i = 0; i < CellCount; ++i) {
        const int lineNumber = i + 2;
        const auto line = lines.next();
        if (lines.tooLarge())
            result = failed(MapFailure::BadFile, tooLarge, lineNumber);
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
        if (!result.ok()) {
            result.cellsRead = i;
            return result;
        }
    }
    result.cellsRead = CellCount;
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
