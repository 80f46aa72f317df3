#pragma once

#include <QLockFile>
#include <QString>

#include <memory>
#include <optional>

class HistoryTables;

// A history of the store held by this session alone: the lock file beside
// the store, history-<id>.lock, is held for the whole session, and a killed
// editor leaves it stale. The session's start state follows the history's
// current state: the state of UndoHistory key k is stored at seq base + k.
struct ClaimedHistory
{
    std::unique_ptr<QLockFile> lock;
    qint64 id = 0;
    qint64 base = 0;
};

// Claims the history touched last that no running editor holds, or a new
// one, and forgets the histories past HistoryBounds::KeptHistories that no
// editor holds. To be run in a transaction; nothing when a statement failed.
std::optional<ClaimedHistory> ClaimHistory(HistoryTables &tables, const QString &folder);
