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
    states.resize(size_t(at) + 1);
    states.push_back(state);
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
    const qsizetype room = qMin<qsizetype>(earlier.size(), Kept - qsizetype(states.size()));
    if (room <= 0)
        return;
    states.insert(states.begin(), earlier.cend() - room, earlier.cend());
    at += room;
    firstKey -= room;
}

void UndoHistory::forgetOldest()
{
    const qsizetype excess = qsizetype(states.size()) - Kept;
    if (excess <= 0)
        return;
    states.erase(states.begin(), states.begin() + excess);
    at -= excess;
    firstKey += excess;
}
