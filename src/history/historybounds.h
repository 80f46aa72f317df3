#pragma once

#include <QtGlobal>

// How much of the map's history is kept, in memory and in the store, and how
// long the store waits for another program: every bound of the history, each
// named here alone.
namespace HistoryBounds {

// The newest states a history keeps, in memory and in the store; the oldest
// are forgotten first.
constexpr int KeptStates = 1000;
// The text of the states held in memory, in bytes: the oldest states are
// forgotten before their names and events take more. Text that a state
// shares with the one before it counts once.
constexpr qint64 KeptTextBytes = qint64(256) << 20;
// The stored (compressed) bytes of a history's states in the store, the
// oldest dropped first; the newest state is kept whatever its size.
constexpr qint64 KeptStoredBytes = 16 * 1024 * 1024;
// The histories the store keeps, the ones touched last.
constexpr int KeptHistories = 8;
// The store's write-ahead log is cut back to this after it is copied into
// the store, however large one step made it.
constexpr qint64 LogBytes = 4 * 1024 * 1024;
// The free pages of the store given back to the file system with each
// write, so that a write stays quick however much an earlier one dropped.
constexpr int ReclaimedPagesPerWrite = 256;
// The damaged stores set aside that are kept, the newest.
constexpr int KeptDamagedStores = 3;
// How long a statement waits for a lock another program holds.
constexpr int BusyMilliseconds = 2000;

} // namespace HistoryBounds
