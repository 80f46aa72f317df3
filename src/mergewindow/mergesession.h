#pragma once

#include "mapversions/cellfields.h"
#include "mapversions/mapmerge.h"
#include "mapversions/rawmap.h"

#include "map/mapmodel.h"

#include <QList>
#include <QStringList>

#include <optional>

// The merge window's work: the three versions of a map, merged as git's
// merge driver merges them, and the result the user settles, choice by
// choice, each of which can be undone. Only the window's own; the editor's
// map is not touched.

// A field of a cell, or the map's name (cell -1, no field).
struct MergeField
{
    qint16 cell = -1;
    std::optional<CellField> field;
};

// A cell or the name that both sides changed their own way, and which of
// its fields do.
struct SessionConflict
{
    qint16 cell = -1;
    QList<std::optional<CellField>> fields;
    // "cell 40 (column 4, row 2, line 42): tile: base sand, ours grass,
    // theirs water", as the merge driver lists it.
    QString words;
};

class MergeSession
{
public:
    // merged is the file to settle as it is now, when it reads as a map: a
    // cell or name where it differs from the automatic merge was settled by
    // hand, and is kept as it is.
    MergeSession(std::optional<RawMap> base, RawMap ours, RawMap theirs, const std::optional<TileMap> &merged);

    const TileMap &result() const { return m_state.result; }
    // The side's map; base is null for a map added on both sides.
    const TileMap *side(MergeSide side) const;
    // The versions, for their lines when the result is written.
    QList<const RawMap *> rawSides() const;

    // The conflicts in the order of the file: the name first, then by cell.
    const QList<SessionConflict> &conflicts() const { return m_conflicts; }
    // The conflict of a cell (-1: the name), if it has one.
    std::optional<qsizetype> conflictOf(qint16 cell) const;
    bool conflicts(MergeField field) const;
    bool isSettled(qsizetype conflict) const;
    qsizetype left() const;
    // The next conflict after from (or before, backwards) that is not
    // settled, going round; none when every one is.
    std::optional<qsizetype> nextUnsettled(std::optional<qsizetype> from, bool backwards) const;

    // The sides whose value the result holds, in the order base, ours,
    // theirs; none for a value typed in.
    QList<MergeSide> holders(MergeField field) const;
    // The side a cell that did not conflict came from: theirs when it holds
    // theirs and not ours, else ours.
    MergeSide cameFrom(qint16 cell) const;

    // Each choice is one step, undone and redone whole. A cell's choice
    // without a field takes its conflicting fields, or all four when it has
    // none.
    void take(MergeField field, MergeSide side);
    // value's field, or the name for field's cell -1, typed in.
    void type(MergeField field, const MapCell &value, const QString &name = {});
    // Every conflicting field left, with side.
    void takeRest(MergeSide side);
    bool canUndo() const { return !m_done.isEmpty(); }
    bool canRedo() const { return !m_undone.isEmpty(); }
    void undo();
    void redo();

private:
    struct State
    {
        TileMap result;
        // Per conflict, per field, whether a choice or a hand settled it.
        QList<QList<bool>> settled;
    };

    void settle(MergeField field);
    void step(const State &before);

    std::optional<RawMap> m_base;
    RawMap m_ours;
    RawMap m_theirs;
    std::optional<TileMap> m_baseMap;
    TileMap m_oursMap;
    TileMap m_theirsMap;
    QList<SessionConflict> m_conflicts;
    State m_state;
    QList<State> m_done;
    QList<State> m_undone;
};
