/*
 * Merges two or three versions of a map automatically and keeps the conflicts beside a working
 * result. A choice copies values into that result, marks the fields it covers settled, and then
 * compares with a State saved beforehand to decide whether it becomes an undo step. The settled
 * flags run parallel to m_conflicts, conflict for conflict and field for field. The conflict list
 * is fixed once the session is constructed, so a State needs only the result and the flags.
 */
#include "mergesession.h"

#include "map/mapread.h"

namespace {

constexpr MergeSide Sides[] = {MergeSide::Base, MergeSide::Ours, MergeSide::Theirs};

// Whether a and b agree on field: a whole cell, one field, or the name.
bool same(const TileMap &a, const TileMap &b, MergeField field)
{
    // The name is dealt with first, since cell -1 must not be used as an index below.
    if (field.cell < 0)
        return a.name == b.name;
    const MapCell &x = a.cells[field.cell], &y = b.cells[field.cell];
    return field.field ? SameField(*field.field, x, y) : x == y;
}

// Sets field of to to from's value.
void copy(const TileMap &from, TileMap &to, MergeField field)
{
    if (field.cell < 0)
        to.name = from.name;
    else if (field.field)
        CopyField(*field.field, from.cells[field.cell], to.cells[field.cell]);
    else
        to.cells[field.cell] = from.cells[field.cell];
}

} // namespace

// The maps are made from the members, as the parameters have been moved from by then. This relies
// on m_base, m_ours and m_theirs being declared before the maps in the class.
MergeSession::MergeSession(std::optional<RawMap> base, RawMap ours, RawMap theirs,
                           const std::optional<TileMap> &merged)
    : m_base(std::move(base)), m_ours(std::move(ours)), m_theirs(std::move(theirs)),
      m_baseMap(m_base ? std::optional(m_base->map()) : std::nullopt), m_oursMap(m_ours.map()),
      m_theirsMap(m_theirs.map())
{
    const MergedMap automatic = MergeMaps(m_base ? &*m_base : nullptr, m_ours, m_theirs, MergeChoices());
    ReadMapBytes(automatic.content, m_state.result);
    for (const MergeConflict &conflict : automatic.conflicts) {
        SessionConflict found{conflict.cell, {}, ConflictWords(conflict)};
        // An entry without a field stands for the name and is kept only there; for a cell it is
        // dropped.
        for (const FieldConflict &field : conflict.fields)
            if (field.field || conflict.cell < 0)
                found.fields.append(field.field);
        if (found.fields.isEmpty())
            continue; // a cell the file could not hold as merged: ours, and nothing to choose
        m_conflicts.append(found);
        m_state.settled.append(QList<bool>(found.fields.size(), false));
    }
    if (!merged)
        return;
    // This must run while the result still holds the automatic merge. Whole cells are compared, so
    // a cell that conflicts in two fields and differs in one has both marked settled.
    for (qsizetype k = 0; k < m_conflicts.size(); ++k)
        if (!same(*merged, m_state.result, {m_conflicts[k].cell, std::nullopt}))
            m_state.settled[k].fill(true);
    m_state.result = *merged;
}

const TileMap *MergeSession::side(MergeSide side) const
{
    switch (side) {
    case MergeSide::Base:
        return m_baseMap ? &*m_baseMap : nullptr;
    case MergeSide::Ours:
        return &m_oursMap;
    case MergeSide::Theirs:
        break;
    }
    return &m_theirsMap;
}

QList<const RawMap *> MergeSession::rawSides() const
{
    // There are three entries even without a base: the last one is then null.
    return {&m_ours, &m_theirs, m_base ? &*m_base : nullptr};
}

std::optional<qsizetype> MergeSession::conflictOf(qint16 cell) const
{
    for (qsizetype k = 0; k < m_conflicts.size(); ++k)
        if (m_conflicts[k].cell == cell)
            return k;
    return std::nullopt;
}

bool MergeSession::conflicts(MergeField field) const
{
    const std::optional<qsizetype> k = conflictOf(field.cell);
    return k && (!field.field || m_conflicts[*k].fields.contains(field.field));
}

bool MergeSession::isSettled(qsizetype conflict) const
{
    return !m_state.settled[conflict].contains(false);
}

qsizetype MergeSession::left() const
{
    qsizetype left = 0;
    for (qsizetype k = 0; k < m_conflicts.size(); ++k)
        left += isSettled(k) ? 0 : 1;
    return left;
}

std::optional<qsizetype> MergeSession::nextUnsettled(std::optional<qsizetype> from, bool backwards) const
{
    const qsizetype count = m_conflicts.size();
    // Without from, the start lies one step before the first conflict to try: forwards count - 1
    // leads to 0, backwards 0 leads to count - 1.
    const qsizetype start = from ? *from : (backwards ? 0 : count - 1);
    // Running n up to count tries the starting conflict itself last. With no conflicts the loop is
    // not entered, so nothing is divided by zero.
    for (qsizetype n = 1; n <= count; ++n) {
        // A remainder can be negative in C++, hence the second count: of 5 conflicts, 3 steps back
        // from 1 give -2, then 3.
        const qsizetype k = ((start + (backwards ? -n : n)) % count + count) % count;
        if (!isSettled(k))
            return k;
    }
    return std::nullopt;
}

QList<MergeSide> MergeSession::holders(MergeField field) const
{
    QList<MergeSide> holders;
    for (const MergeSide s : Sides)
        if (const TileMap *map = side(s); map && same(*map, m_state.result, field))
            holders.append(s);
    return holders;
}

MergeSide MergeSession::cameFrom(qint16 cell) const
{
    const QList<MergeSide> sides = holders({cell, std::nullopt});
    return sides.contains(MergeSide::Theirs) && !sides.contains(MergeSide::Ours) ? MergeSide::Theirs
                                                                                 : MergeSide::Ours;
}

void MergeSession::take(MergeField field, MergeSide from)
{
    const TileMap *map = side(from);
    if (!map)
        return;
    const State before = m_state;
    const std::optional<qsizetype> k = conflictOf(field.cell);
    // Only the conflicting fields are copied, so that the cell's other fields keep what the
    // automatic merge gave them.
    if (k && field.cell >= 0 && !field.field) {
        for (const std::optional<CellField> &conflicting : m_conflicts[*k].fields)
            copy(*map, m_state.result, {field.cell, conflicting});
    } else {
        copy(*map, m_state.result, field);
    }
    settle(field);
    step(before);
}

void MergeSession::type(MergeField field, const MapCell &value, const QString &name)
{
    const State before = m_state;
    // A scratch map carries the typed value, so that copy picks out the one field, or the name, as
    // it does for a side.
    TileMap typed;
    typed.name = name;
    if (field.cell >= 0)
        typed.cells[field.cell] = value;
    copy(typed, m_state.result, field);
    settle(field);
    step(before);
}

void MergeSession::takeRest(MergeSide from)
{
    const TileMap *map = side(from);
    if (!map)
        return;
    const State before = m_state;
    for (qsizetype k = 0; k < m_conflicts.size(); ++k)
        for (qsizetype f = 0; f < m_conflicts[k].fields.size(); ++f) {
            // Fields settled earlier keep their values; the whole sweep is saved as one step.
            if (m_state.settled[k][f])
                continue;
            const MergeField field{m_conflicts[k].cell, m_conflicts[k].fields[f]};
            copy(*map, m_state.result, field);
            m_state.settled[k][f] = true;
        }
    step(before);
}

// Marks the conflicting fields that field covers settled.
void MergeSession::settle(MergeField field)
{
    const std::optional<qsizetype> k = conflictOf(field.cell);
    if (!k)
        return;
    // Without a field the whole cell is settled; a field that is not among the conflicting ones
    // changes no flag.
    for (qsizetype f = 0; f < m_conflicts[*k].fields.size(); ++f)
        if (!field.field || m_conflicts[*k].fields[f] == field.field)
            m_state.settled[*k][f] = true;
}

// A choice that changed nothing is no step.
void MergeSession::step(const State &before)
{
    // The flags count too: taking the side the result already holds changes no value, but it
    // settles the conflict and so can be undone.
    if (before.result == m_state.result && before.settled == m_state.settled)
        return;
    m_done.append(before);
    // The undone states followed from the state just left, so they cannot be redone after a new
    // choice.
    m_undone.clear();
}

void MergeSession::undo()
{
    if (m_done.isEmpty())
        return;
    m_undone.append(m_state);
    m_state = m_done.takeLast();
}

void MergeSession::redo()
{
    if (m_undone.isEmpty())
        return;
    m_done.append(m_state);
    m_state = m_undone.takeLast();
}
