#include "undohistory.h"

#include <utility>

namespace {

// The bytes of text's characters, unless it shares them with before's.
qint64 ownBytes(const QString &text, const QString *before)
{
    return before && text.isSharedWith(*before) ? 0 : text.size() * qint64(sizeof(QChar));
}

} // namespace

UndoHistory::UndoHistory(const TileMap &start, QObject *parent)
    : QObject(parent)
    , states{{start, 0}}
{
    countText(0);
}

bool UndoHistory::record(const TileMap &state)
{
    if (state == current())
        return false;
    dropRedoTail();
    states.push_back({state, 0});
    ++at;
    countText(states.size() - 1);
    forgetOldest();
    emit recorded(currentKey(), current());
    return true;
}

const TileMap &UndoHistory::undo()
{
    Q_ASSERT(canUndo());
    --at;
    if (currentKey() == -1 && !earlierRedoTail.isEmpty())
        restoreRedoTail();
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

void UndoHistory::putBefore(const QList<TileMap> &earlier, const QList<TileMap> &redoTail)
{
    // Only while the start state is the newest: a state recorded since
    // dropped the tail already.
    if (firstKey + qsizetype(states.size()) == 1)
        earlierRedoTail = redoTail;
    const qsizetype room = qMin<qsizetype>(earlier.size(), HistoryBounds::KeptStates - qsizetype(states.size()));
    if (room <= 0)
        return;
    for (auto map = earlier.crbegin(); map != earlier.crbegin() + room; ++map)
        states.push_front({*map, 0});
    at += room;
    firstKey -= room;
    textBytes = 0;
    for (size_t i = 0; i < states.size(); ++i) {
        states[i].textBytes = 0;
        countText(i);
    }
    forgetOldest();
}

void UndoHistory::dropRedoTail()
{
    earlierRedoTail.clear();
    while (canRedo()) {
        textBytes -= states.back().textBytes;
        states.pop_back();
    }
}

// The states stored after key -1 replace the start state, the only state
// after it; they are the ones the store keeps under keys 0 and up.
void UndoHistory::restoreRedoTail()
{
    textBytes -= states.back().textBytes;
    states.pop_back();
    for (const TileMap &map : std::exchange(earlierRedoTail, {})) {
        states.push_back({map, 0});
        countText(states.size() - 1);
    }
    forgetOldest();
    emit redoTailRestored();
}

// Never the current state, whatever its size.
void UndoHistory::forgetOldest()
{
    while (at > 0 && (qsizetype(states.size()) > HistoryBounds::KeptStates || textBytes > keptTextBytes)) {
        textBytes -= states.front().textBytes;
        states.pop_front();
        --at;
        ++firstKey;
        // The new oldest state now holds alone what it shared with the one gone.
        countText(0);
    }
}

// Sets the text bytes of state i and adds them to the total.
void UndoHistory::countText(size_t i)
{
    const TileMap &map = states[i].map;
    const TileMap *before = i > 0 ? &states[i - 1].map : nullptr;
    qint64 bytes = ownBytes(map.name, before ? &before->name : nullptr);
    for (qint16 cell = 0; cell < CellCount; ++cell)
        bytes += ownBytes(map.cells[cell].Event, before ? &before->cells[cell].Event : nullptr);
    textBytes += bytes - states[i].textBytes;
    states[i].textBytes = bytes;
}
