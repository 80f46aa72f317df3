#pragma once

#include <QtGlobal>

class HistoryTables;

// Keeps history within its bounds in the store once a state was stored at
// newestSeq: its newest HistoryBounds::KeptStates states, and of those at
// most keptBytes, the oldest dropped first; the newest state is kept
// whatever its size. To be run in the transaction that stored the state.
bool KeepWithinBounds(HistoryTables &tables, qint64 history, qint64 newestSeq, qint64 keptBytes);

