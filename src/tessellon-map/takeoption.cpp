/*
 * Turns the texts of --take into MergeChoices and reports what those choices did. ParseTakes
 * splits each value at its first equals sign; a bare side goes into choices.rest, and takeOf turns
 * the other values into entries of choices.takes, in the order given. After the merge, TellChoices
 * compares the choices with the merge's result to word its messages.
 */
#include "takeoption.h"

#include "complain.h"

#include "map/mapmodel.h"
#include "mapversions/mergefiles.h"

#include <optional>

namespace {

// In MergeSide's order.
const char *const SideNames[] = {"ours", "theirs", "base"};

std::optional<MergeSide> sideNamed(const QString &name)
{
    for (const MergeSide side : {MergeSide::Ours, MergeSide::Theirs, MergeSide::Base})
        if (name == QLatin1String(SideNames[int(side)]))
            return side;
    return std::nullopt;
}

std::optional<CellField> fieldNamed(const QString &name)
{
    for (const CellField field : CellFields)
        if (name == QLatin1String(FieldName(field)))
            return field;
    return std::nullopt;
}

// "COLUMN,ROW" or the cell's number.
std::optional<qint16> cellNamed(const QString &name)
{
    bool column = false, row = false;
    const QStringList parts = name.split(u',');
    if (parts.size() == 2) {
        // "4,2" means column 4 in row 2 and gives cell 2 * MapColumns + 4. Each part has its own
        // range check, as a column past the edge would otherwise land in the next row.
        const int c = parts[0].toInt(&column), r = parts[1].toInt(&row);
        if (column && row && c >= 0 && c < MapColumns && r >= 0 && r < MapRows)
            return qint16(r * MapColumns + c);
        return std::nullopt;
    }
    // column serves here as the flag for the single number. Text with two or more commas also ends
    // up here and fails to parse.
    const int cell = name.toInt(&column);
    return column && cell >= 0 && cell < CellCount ? std::optional(qint16(cell)) : std::nullopt;
}

// One "WHAT=SIDE"; nothing when it makes no sense.
std::optional<MergeTake> takeOf(const QString &what, MergeSide side)
{
    // Cell -1 stands for the map's name; TellChoices turns a negative cell back into "name".
    if (what == QStringLiteral("name"))
        return MergeTake{-1, std::nullopt, side};
    const qsizetype dot = what.indexOf(u'.');
    // Without a dot, indexOf gives -1 and left(-1) returns the whole text, so "37" and "37.tile"
    // both yield cell 37. The field stays empty for the first, which covers the cell's conflicting
    // fields together.
    const std::optional<qint16> cell = cellNamed(what.left(dot));
    std::optional<CellField> field;
    if (dot >= 0 && !(field = fieldNamed(what.mid(dot + 1))))
        return std::nullopt;
    if (!cell)
        return std::nullopt;
    return MergeTake{*cell, field, side};
}

} // namespace

QString ParseTakes(const QStringList &values, MergeChoices &choices)
{
    for (const QString &value : values) {
        const qsizetype equals = value.indexOf(u'=');
        // Without an equals sign, equals is -1 and mid(0) is the whole value, so a bare "theirs"
        // is read as a side too.
        const std::optional<MergeSide> side = sideNamed(value.mid(equals + 1));
        // A bare side counts once. A second one, or a bare "base", falls through to the refusal
        // below.
        if (equals < 0 && side && *side != MergeSide::Base && !choices.rest) {
            choices.rest = side;
            continue;
        }
        const std::optional<MergeTake> take = equals > 0 && side ? takeOf(value.left(equals), *side) : std::nullopt;
        // Choices from earlier values stay in choices on this return, so the caller must not use
        // them after an error.
        if (!take)
            return QStringLiteral("--take %1 makes no sense: give ours or theirs once, CELL=SIDE, CELL.FIELD=SIDE or "
                                  "name=SIDE, with CELL as COLUMN,ROW or the cell's number, FIELD one of tile, "
                                  "walkable, layer, event, and SIDE one of ours, theirs, base.")
                .arg(value);
        choices.takes.append(*take);
    }
    return {};
}

bool ChoosesAny(const MergeChoices &choices)
{
    return choices.rest || !choices.takes.isEmpty();
}

void TellChoices(const QString &path, const MergedMap &merged, const MergeChoices &choices)
{
    for (const MergeTake &take : merged.unmatched) {
        const QString what = take.cell < 0 ? QStringLiteral("name") : QString::number(take.cell);
        const QString field = take.field ? u'.' + QLatin1String(FieldName(*take.field)) : QString();
        Complain(QStringLiteral("%1: --take %2%3=%4 names no conflict, or a base the sides do not have.")
                     .arg(path, what, field, QLatin1String(SideNames[int(take.side)])));
    }
    const QString count = ConflictCount(merged.conflicts.size());
    // The order of the branches carries a guarantee: once some choice exists and takes is empty,
    // rest must be set, so the branch that names its side can dereference it.
    if (!ChoosesAny(choices))
        Complain(QStringLiteral("%1: %2; the file keeps ours for them.").arg(path, count));
    else if (merged.unsettled() > 0)
        Complain(QStringLiteral("%1: %2, %3 left unsettled; the file keeps ours for them.")
                     .arg(path, count)
                     .arg(merged.unsettled()));
    else if (choices.takes.isEmpty())
        Complain(QStringLiteral("%1: %2 settled with %3.").arg(path, count, QLatin1String(SideNames[int(*choices.rest)])));
    else
        Complain(QStringLiteral("%1: %2 settled.").arg(path, count));
}
