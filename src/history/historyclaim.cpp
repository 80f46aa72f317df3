#include "historyclaim.h"

#include "historybounds.h"
#include "historyfolder.h"
#include "historytables.h"

#include <QDir>

namespace {

// The lock of history id, held; nothing when another editor holds it. Only
// a lock whose editor is gone is stale, however old.
std::unique_ptr<QLockFile> LockHistory(const QString &folder, qint64 id)
{
    const QString path = QDir(folder).filePath(QStringLiteral("history-%1.lock").arg(id));
    auto lock = std::make_unique<QLockFile>(path);
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return nullptr;
    // QLockFile makes it as the umask says; the folder already keeps others out.
    MakeFilePrivate(path);
    return lock;
}

// Forgetting is left for a later start when it fails; a history another
// editor holds is left to it.
void ForgetOldHistories(HistoryTables &tables, const QString &folder, qint64 kept)
{
    const std::optional<QList<qint64>> old = tables.historiesBeyond(kept, HistoryBounds::KeptHistories - 1);
    for (qint64 id : old.value_or(QList<qint64>())) {
        if (LockHistory(folder, id))
            tables.dropHistory(id);
    }
}

} // namespace

std::optional<ClaimedHistory> ClaimHistory(HistoryTables &tables, const QString &folder)
{
    const std::optional<QList<HistoryTables::History>> histories = tables.histories();
    if (!histories)
        return std::nullopt;
    ClaimedHistory claimed;
    for (const HistoryTables::History &history : *histories) {
        claimed.lock = LockHistory(folder, history.id);
        if (claimed.lock) {
            // The window keeps more states than the store: a session that
            // was undone past the oldest stored one ended on a state that
            // is gone, and the next goes on from the nearest one kept.
            const std::optional<qint64> standing = tables.nearestState(history.id, history.current);
            if (!standing)
                return std::nullopt;
            claimed.id = history.id;
            claimed.base = (*standing >= 0 ? *standing : history.current) + 1;
            break;
        }
    }
    if (!claimed.lock) {
        const std::optional<qint64> added = tables.addHistory();
        if (!added)
            return std::nullopt;
        claimed.lock = LockHistory(folder, *added);
        if (!claimed.lock)
            return std::nullopt;
        claimed.id = *added;
    }
    ForgetOldHistories(tables, folder, claimed.id);
    return claimed;
}
