#include "mapmerge.h"

#include "cellnames.h"

#include "map/mapfile.h"

#include <functional>
#include <optional>

namespace {

const QByteArray LineEnd = "\r\n";

// The value of one field of a cell, compared and shown in words.
struct CellField
{
    const char *name;
    std::function<QString(const MapCell &)> words;
    std::function<void(MapCell &to, const MapCell &from)> copy;
};

const QList<CellField> &cellFields()
{
    static const QList<CellField> all{
        {"tile", [](const MapCell &c) { return TileName(c.FXType); },
         [](MapCell &to, const MapCell &from) { to.FXType = from.FXType; }},
        {"walkable", [](const MapCell &c) { return QString::number(c.Walkable); },
         [](MapCell &to, const MapCell &from) { to.Walkable = from.Walkable; }},
        {"layer", [](const MapCell &c) { return QString::number(c.Layer); },
         [](MapCell &to, const MapCell &from) { to.Layer = from.Layer; }},
        {"event", [](const MapCell &c) { return c.Event.isEmpty() ? QStringLiteral("none") : QuotedText(c.Event); },
         [](MapCell &to, const MapCell &from) { to.Event = from.Event; }},
    };
    return all;
}

// Which side one value comes from: the side that changed it, either when
// both agree, or none for a conflict.
template <typename Value>
std::optional<MergeSide> merged(const Value *base, const Value &ours, const Value &theirs)
{
    if (ours == theirs)
        return MergeSide::Ours;
    if (base && *base == ours)
        return MergeSide::Theirs;
    if (base && *base == theirs)
        return MergeSide::Ours;
    return std::nullopt;
}

QString conflictWords(const char *field, const QString *base, const QString &ours, const QString &theirs)
{
    return QStringLiteral("%1: base %2, ours %3, theirs %4")
        .arg(QLatin1String(field), base ? *base : QStringLiteral("(none)"), ours, theirs);
}

// The bytes of a line's event, as the reader finds it: behind the first ","
// of the third field; the line end left off.
QByteArrayView eventBytes(QByteArrayView line)
{
    if (line.endsWith('\n'))
        line.chop(1);
    if (line.endsWith('\r'))
        line.chop(1);
    const qsizetype first = line.indexOf(':');
    const qsizetype second = line.indexOf(':', first + 1);
    for (qsizetype i = second + 1; i < line.size(); ++i) {
        if (line[i] == ':')
            break;
        if (line[i] == ',')
            return line.sliced(i + 1);
    }
    return {};
}

// Appends line to content, with a line end when another line follows and
// it has none: a side's last line may lack it.
void appendLine(QByteArray &content, QByteArrayView line, bool followed)
{
    content += line;
    if (followed && !line.endsWith('\n'))
        content += LineEnd;
}

// cell as the editor writes it, its event with the bytes it had.
QByteArray writtenLine(const MapCell &cell, QByteArrayView event)
{
    QByteArray line = QByteArray::number(cell.FXType) + ':' + QByteArray::number(cell.Walkable) + ':'
                      + QByteArray::number(cell.Layer);
    if (!cell.Event.isEmpty())
        line += ',' + event.toByteArray();
    return line + LineEnd;
}

// A merged cell and its line: a side's line as it was, or one written anew.
struct CellMerge
{
    MapCell cell;
    QByteArrayView line;
    QByteArray written;
    QStringList conflicts;

    QByteArrayView bytes() const { return written.isEmpty() ? line : QByteArrayView(written); }
};

CellMerge mergeCell(const RawMap *base, const RawMap &ours, const RawMap &theirs, qint16 i, MergeSide conflictsTake)
{
    const MapCell &o = ours.map.cells[i];
    const MapCell &t = theirs.map.cells[i];
    const MapCell *b = base ? &base->map.cells[i] : nullptr;
    // The bytes settle it first, so that a side taken whole keeps its line
    // exactly: two lines may decode alike.
    const QByteArrayView baseLine = base ? base->cellLine(i) : QByteArrayView();
    if (const auto side = merged(base ? &baseLine : nullptr, ours.cellLine(i), theirs.cellLine(i)))
        return *side == MergeSide::Ours ? CellMerge{o, ours.cellLine(i), {}, {}}
                                        : CellMerge{t, theirs.cellLine(i), {}, {}};
    if (o == t || (b && *b == t))
        return {o, ours.cellLine(i), {}, {}};
    if (b && *b == o)
        return {t, theirs.cellLine(i), {}, {}};

    CellMerge result{o, {}, {}, {}};
    for (const CellField &field : cellFields()) {
        const QString baseWords = b ? field.words(*b) : QString();
        const QString ourWords = field.words(o);
        const QString theirWords = field.words(t);
        std::optional<MergeSide> side = merged(b ? &baseWords : nullptr, ourWords, theirWords);
        if (!side) {
            result.conflicts.append(conflictWords(field.name, b ? &baseWords : nullptr, ourWords, theirWords));
            side = conflictsTake;
        }
        if (*side == MergeSide::Theirs)
            field.copy(result.cell, t);
    }
    if (result.cell == o)
        result.line = ours.cellLine(i);
    else if (result.cell == t)
        result.line = theirs.cellLine(i);
    else
        result.written = writtenLine(result.cell, eventBytes((result.cell.Event == o.Event ? ours : theirs).cellLine(i)));
    return result;
}

void addConflict(QList<MergeConflict> &conflicts, qint16 cell, const QString &words)
{
    for (MergeConflict &conflict : conflicts)
        if (conflict.cell == cell) {
            conflict.fields.append(words);
            return;
        }
    conflicts.append({cell, {words}});
}

// The bytes of the merged file from its lines, gathered in one buffer.
QByteArray joined(QByteArrayView nameLine, const QList<CellMerge> &cells, QByteArrayView after)
{
    qsizetype size = nameLine.size() + after.size() + LineEnd.size() * (cells.size() + 1);
    for (const CellMerge &cell : cells)
        size += cell.bytes().size();
    QByteArray content;
    content.reserve(size);
    appendLine(content, nameLine, true);
    for (qsizetype i = 0; i < cells.size(); ++i)
        appendLine(content, cells[i].bytes(), i + 1 < cells.size() || !after.isEmpty());
    content += after;
    return content;
}

} // namespace

MergedMap MergeMaps(const RawMap *base, const RawMap &ours, const RawMap &theirs, MergeSide conflictsTake)
{
    MergedMap result;
    const QByteArrayView baseNameLine = base ? base->nameLine() : QByteArrayView();
    const QString *baseName = base ? &base->map.name : nullptr;
    std::optional<MergeSide> nameSide = merged(base ? &baseNameLine : nullptr, ours.nameLine(), theirs.nameLine());
    if (!nameSide)
        nameSide = merged(baseName, ours.map.name, theirs.map.name);
    if (!nameSide) {
        const QString baseWords = base ? QuotedText(*baseName) : QString();
        result.conflicts.append({-1, {conflictWords("name", base ? &baseWords : nullptr, QuotedText(ours.map.name),
                                                    QuotedText(theirs.map.name))}});
        nameSide = conflictsTake;
    }
    const RawMap &named = *nameSide == MergeSide::Ours ? ours : theirs;
    result.map.name = named.map.name;
    // What follows the cells is ours, unless only theirs changed it.
    const QByteArrayView baseAfter = base ? base->afterCells() : QByteArrayView();
    const QByteArrayView after = merged(base ? &baseAfter : nullptr, ours.afterCells(), theirs.afterCells())
                                     .value_or(MergeSide::Ours)
                                 == MergeSide::Ours
                             ? ours.afterCells()
                             : theirs.afterCells();

    QList<CellMerge> cells;
    cells.reserve(CellCount);
    for (qint16 i = 0; i < CellCount; ++i) {
        cells.append(mergeCell(base, ours, theirs, i, conflictsTake));
        result.map.cells[i] = cells[i].cell;
        if (!cells[i].conflicts.isEmpty())
            result.conflicts.append({i, cells[i].conflicts});
    }
    result.content = joined(named.nameLine(), cells, after);

    // A map past the bound reads back as no map at all, which tells nothing
    // of its cells: it is refused whole, not turned into ours cell by cell.
    if (result.content.size() > LargestMapFile)
        return result;
    // A cell the file cannot hold as merged (a layer of two digits beside an
    // event, say) reads back as another: it keeps ours and is a conflict.
    TileMap readBack;
    bool read = ReadMapBytes(result.content, readBack).ok();
    bool rewritten = false;
    for (qint16 i = 0; i < CellCount; ++i) {
        if (readBack.cells[i] == result.map.cells[i])
            continue;
        addConflict(result.conflicts, i, QStringLiteral("the merged cell cannot be written so that it reads back as "
                                                        "itself; ours is kept"));
        result.map.cells[i] = ours.map.cells[i];
        cells[i] = {ours.map.cells[i], ours.cellLine(i), {}, {}};
        rewritten = true;
    }
    if (rewritten) {
        result.content = joined(named.nameLine(), cells, after);
        readBack = TileMap();
        read = ReadMapBytes(result.content, readBack).ok();
    }
    result.readsBack = read && readBack == result.map;
    return result;
}

QString ConflictWords(const MergeConflict &conflict)
{
    const QString where = conflict.cell < 0 ? QStringLiteral("the name (line 1)") : CellLabel(conflict.cell);
    return where + QStringLiteral(": ") + conflict.fields.join(QStringLiteral("; "));
}
