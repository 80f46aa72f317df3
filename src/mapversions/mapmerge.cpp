#include "mapmerge.h"

#include "cellfields.h"
#include "cellnames.h"

#include "map/mapread.h"
#include "map/mapsize.h"
#include "map/mapwrite.h"
#include "map/maptext.h"

#include <algorithm>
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

// The sides that choices take for the conflicts, and which takes named one.
class Chooser
{
public:
    Chooser(const MergeChoices &choices, bool hasBase)
        : m_choices(choices), m_hasBase(hasBase), m_used(choices.takes.size(), false)
    {
    }

    // The side for the conflicting field of cell (none: the name, or the
    // whole cell); the last take that names it wins. None leaves ours.
    std::optional<MergeSide> side(qint16 cell, std::optional<CellField> field)
    {
        std::optional<MergeSide> side = usable(m_choices.rest);
        for (qsizetype i = 0; i < m_choices.takes.size(); ++i) {
            const MergeTake &take = m_choices.takes[i];
            if (take.cell != cell || (take.field && take.field != field) || !usable(take.side))
                continue;
            m_used[i] = true;
            side = take.side;
        }
        return side;
    }

    QList<MergeTake> unmatched() const
    {
        QList<MergeTake> takes;
        for (qsizetype i = 0; i < m_used.size(); ++i)
            if (!m_used[i])
                takes.append(m_choices.takes[i]);
        return takes;
    }

private:
    // A base is there to take only when the sides have one.
    std::optional<MergeSide> usable(std::optional<MergeSide> side) const
    {
        return side == MergeSide::Base && !m_hasBase ? std::nullopt : side;
    }

    const MergeChoices &m_choices;
    bool m_hasBase;
    QList<bool> m_used;
};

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
    QList<FieldConflict> conflicts;

    QByteArrayView bytes() const { return written.isEmpty() ? line : QByteArrayView(written); }
};

// One field of the cells into result.cell: the side's that changed it, or
// for a conflict, which is listed in words, the side chosen or ours.
template <typename Value>
void mergeField(CellMerge &result, qint16 cell, CellField name, Value MapFileCell::*field, const MapFileCell *b,
                const MapFileCell &o, const MapFileCell &t, Chooser &chooser)
{
    const Value *base = b ? &(b->*field) : nullptr;
    std::optional<MergeSide> side = merged(base, o.*field, t.*field);
    if (!side) {
        side = chooser.side(cell, name);
        result.conflicts.append({name,
                                 conflictWords(FieldName(name), b ? std::optional(FieldWords(name, *b)) : std::nullopt,
                                               FieldWords(name, o), FieldWords(name, t)),
                                 side});
    }
    if (side == MergeSide::Theirs)
        result.cell.*field = t.*field;
    else if (side == MergeSide::Base)
        result.cell.*field = *base;
}

CellMerge mergeCell(const RawMap *base, const RawMap &ours, const RawMap &theirs, qint16 i, Chooser &chooser)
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
    mergeField(result, i, CellField::Tile, &MapFileCell::FXType, b, o, t, chooser);
    mergeField(result, i, CellField::Walkable, &MapFileCell::Walkable, b, o, t, chooser);
    mergeField(result, i, CellField::Layer, &MapFileCell::Layer, b, o, t, chooser);
    mergeField(result, i, CellField::Event, &MapFileCell::Event, b, o, t, chooser);
    if (SameCell(result.cell, o))
        result.line = ours.cellLine(i);
    else if (b && SameCell(result.cell, *b))
        result.line = base->cellLine(i);
    else if (SameCell(result.cell, t))
        result.line = theirs.cellLine(i);
    else
        result.written = writtenLine(result.cell);
    return result;
}

// Marks cell's conflict, if any, unsettled, and adds why it keeps ours.
void keepOurs(QList<MergeConflict> &conflicts, qint16 cell)
{
    const FieldConflict unwritable{std::nullopt,
                                   QStringLiteral("the merged cell cannot be written so that it reads back as "
                                                  "itself; ours is kept"),
                                   std::nullopt};
    for (MergeConflict &conflict : conflicts)
        if (conflict.cell == cell) {
            for (FieldConflict &field : conflict.fields)
                field.settled.reset();
            conflict.fields.append(unwritable);
            return;
        }
    conflicts.append({cell, {unwritable}});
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

MergedMap MergeMaps(const RawMap *base, const RawMap &ours, const RawMap &theirs, const MergeChoices &choices)
{
    MergedMap result;
    Chooser chooser(choices, base);
    const QByteArrayView baseNameLine = base ? base->nameLine() : QByteArrayView();
    const QByteArrayView baseName = base ? base->name() : QByteArrayView();
    std::optional<MergeSide> nameSide = merged(base ? &baseNameLine : nullptr, ours.nameLine(), theirs.nameLine());
    if (!nameSide)
        nameSide = merged(base ? &baseName : nullptr, ours.name(), theirs.name());
    if (!nameSide) {
        nameSide = chooser.side(-1, std::nullopt);
        result.conflicts.append(
            {-1,
             {{std::nullopt,
               conflictWords("name", base ? std::optional(nameWords(baseName)) : std::nullopt, nameWords(ours.name()),
                             nameWords(theirs.name())),
               nameSide}}});
    }
    const RawMap &named = nameSide == MergeSide::Theirs ? theirs : nameSide == MergeSide::Base ? *base : ours;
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
        cells.append(mergeCell(base, ours, theirs, i, chooser));
        if (!cells[i].conflicts.isEmpty())
            result.conflicts.append({i, cells[i].conflicts});
    }
    result.content = joined(named.nameLine(), cells, after);
    result.unmatched = chooser.unmatched();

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
        keepOurs(result.conflicts, i);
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

bool MergeConflict::isSettled() const
{
    for (const FieldConflict &field : fields)
        if (!field.settled)
            return false;
    return true;
}

qsizetype MergedMap::unsettled() const
{
    return std::count_if(conflicts.cbegin(), conflicts.cend(),
                         [](const MergeConflict &conflict) { return !conflict.isSettled(); });
}

QString ConflictWords(const MergeConflict &conflict)
{
    const QString where = conflict.cell < 0 ? QStringLiteral("the name (line 1)") : CellLabel(conflict.cell);
    QStringList fields;
    for (const FieldConflict &field : conflict.fields)
        fields.append(field.words);
    return where + QStringLiteral(": ") + fields.join(QStringLiteral("; "));
}
