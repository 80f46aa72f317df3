#include "mapmerge.h"

#include "cellfields.h"
#include "cellnames.h"

#include "map/mapread.h"
#include "map/mapsize.h"
#include "map/mapwrite.h"
#include "map/maptext.h"

#include <optional>

namespace {

const QByteArray LineEnd = "\r\n";

QString nameWords(QByteArrayView name)
{
    return QuotedText(MapFileText(name));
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

// "tile: base sand, ours grass, theirs water", the values in words made
// for the conflict alone.
QString conflictWords(const char *field, const std::optional<QString> &base, const QString &ours,
                      const QString &theirs)
{
    return QStringLiteral("%1: base %2, ours %3, theirs %4")
        .arg(QLatin1String(field), base.value_or(QStringLiteral("(none)")), ours, theirs);
}

// Appends line to content, with a line end when another line follows and
// it has none: a side's last line may lack it.
void appendLine(QByteArray &content, QByteArrayView line, bool followed)
{
    content += line;
    if (followed && !line.endsWith('\n'))
        content += LineEnd;
}

// cell as the editor writes it, its event with the bytes it had; an empty
// event is none.
QByteArray writtenLine(MapFileCell cell)
{
    cell.hasEvent = !cell.Event.isEmpty();
    QByteArray line;
    AppendCellLine(line, cell);
    return line;
}

// A merged cell and its line: a side's line as it was, or one written anew.
struct CellMerge
{
    MapFileCell cell;
    QByteArrayView line;
    QByteArray written;
    QStringList conflicts;

    QByteArrayView bytes() const { return written.isEmpty() ? line : QByteArrayView(written); }
};

// One field of the cells into result.cell: the side's that changed it, or
// conflictsTake's for a conflict, which is listed in words.
template <typename Value>
void mergeField(CellMerge &result, CellField name, Value MapFileCell::*field, const MapFileCell *b,
                const MapFileCell &o, const MapFileCell &t, MergeSide conflictsTake)
{
    const Value *base = b ? &(b->*field) : nullptr;
    std::optional<MergeSide> side = merged(base, o.*field, t.*field);
    if (!side) {
        result.conflicts.append(conflictWords(FieldName(name), b ? std::optional(FieldWords(name, *b)) : std::nullopt,
                                              FieldWords(name, o), FieldWords(name, t)));
        side = conflictsTake;
    }
    if (*side == MergeSide::Theirs)
        result.cell.*field = t.*field;
}

CellMerge mergeCell(const RawMap *base, const RawMap &ours, const RawMap &theirs, qint16 i, MergeSide conflictsTake)
{
    const MapFileCell &o = ours.fields.cells[i];
    const MapFileCell &t = theirs.fields.cells[i];
    const MapFileCell *b = base ? &base->fields.cells[i] : nullptr;
    // The bytes settle it first, so that a side taken whole keeps its line
    // exactly: two lines may decode alike.
    const QByteArrayView baseLine = base ? base->cellLine(i) : QByteArrayView();
    if (const auto side = merged(base ? &baseLine : nullptr, ours.cellLine(i), theirs.cellLine(i)))
        return *side == MergeSide::Ours ? CellMerge{o, ours.cellLine(i), {}, {}}
                                        : CellMerge{t, theirs.cellLine(i), {}, {}};
    if (SameCell(o, t) || (b && SameCell(*b, t)))
        return {o, ours.cellLine(i), {}, {}};
    if (b && SameCell(*b, o))
        return {t, theirs.cellLine(i), {}, {}};

    CellMerge result{o, {}, {}, {}};
    mergeField(result, CellField::Tile, &MapFileCell::FXType, b, o, t, conflictsTake);
    mergeField(result, CellField::Walkable, &MapFileCell::Walkable, b, o, t, conflictsTake);
    mergeField(result, CellField::Layer, &MapFileCell::Layer, b, o, t, conflictsTake);
    mergeField(result, CellField::Event, &MapFileCell::Event, b, o, t, conflictsTake);
    if (SameCell(result.cell, o))
        result.line = ours.cellLine(i);
    else if (SameCell(result.cell, t))
        result.line = theirs.cellLine(i);
    else
        result.written = writtenLine(result.cell);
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
    const QByteArrayView baseName = base ? base->name() : QByteArrayView();
    std::optional<MergeSide> nameSide = merged(base ? &baseNameLine : nullptr, ours.nameLine(), theirs.nameLine());
    if (!nameSide)
        nameSide = merged(base ? &baseName : nullptr, ours.name(), theirs.name());
    if (!nameSide) {
        result.conflicts.append(
            {-1, {conflictWords("name", base ? std::optional(nameWords(baseName)) : std::nullopt, nameWords(ours.name()),
                                nameWords(theirs.name()))}});
        nameSide = conflictsTake;
    }
    const RawMap &named = *nameSide == MergeSide::Ours ? ours : theirs;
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
    MapFileFields readBack;
    bool read = ReadMapFields(result.content, readBack).ok();
    bool rewritten = false;
    for (qint16 i = 0; i < CellCount; ++i) {
        if (SameCell(readBack.cells[i], cells[i].cell))
            continue;
        addConflict(result.conflicts, i, QStringLiteral("the merged cell cannot be written so that it reads back as "
                                                        "itself; ours is kept"));
        cells[i] = {ours.fields.cells[i], ours.cellLine(i), {}, {}};
        rewritten = true;
    }
    if (rewritten) {
        result.content = joined(named.nameLine(), cells, after);
        readBack = MapFileFields();
        read = ReadMapFields(result.content, readBack).ok();
    }
    result.readsBack = read && readBack.name == named.fields.name;
    for (qint16 i = 0; i < CellCount && result.readsBack; ++i)
        result.readsBack = SameCell(readBack.cells[i], cells[i].cell);
    return result;
}

QString ConflictWords(const MergeConflict &conflict)
{
    const QString where = conflict.cell < 0 ? QStringLiteral("the name (line 1)") : CellLabel(conflict.cell);
    return where + QStringLiteral(": ") + conflict.fields.join(QStringLiteral("; "));
}
