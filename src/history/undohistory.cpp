#include "undohistory.h"

UndoHistory::UndoHistory(const TileMap &start, QObject *parent)
    : QObject(parent)
    , states{start}
{
}

bool UndoHistory::record(const TileMap &state)
{
    if (state == current())
        return false;
    states.resize(at + 1);
    states.append(state);
    ++at;
    forgetOldest();
    emit recorded(currentKey(), current());
    return true;
}

const TileMap &UndoHistory::undo()
{
    Q_ASSERT(canUndo());
    --at;
    emit moved(currentKey());
    return current();
}

const TileMap &UndoHistory::redo()
{
    Q_ASSERT(canRedo());
    ++at;
    emit moved(currentKey());
    return current();
}

void UndoHistory::putBefore(const QList<TileMap> &earlier)
{
    const qsizetype room = qMin<qsizetype>(earlier.size(), Kept - states.size());
    if (room <= 0)
        return;
    states = earlier.mid(earlier.size() - room) + states;
    at += room;
    firstKey -= room;
}

void UndoHistory::forgetOldest()
{
    const qsizetype excess = states.size() - Kept;
    if (excess <= 0)
        return;
    states.remove(0, excess);
    at -= excess;
    firstKey += excess;
}
