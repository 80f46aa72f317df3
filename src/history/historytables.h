#pragma once

#include "storeconnection.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// The store's tables and every statement run on them, the SQL in one place:
//
//   histories(id INTEGER PRIMARY KEY AUTOINCREMENT, current INTEGER, touched INTEGER)
//   states(history INTEGER, seq INTEGER, size INTEGER, map BLOB, PRIMARY KEY (history, seq))
//   state_sizes ON states (history, seq, size)
//
// A map is StoredMap's bytes; size is their length, so that the bound on a
// history's bytes is kept without reading them. "touched" counts up over the
// store, so that the history written or closed last is the one continued
// next. Each call tells whether it failed; the connection says why.
class HistoryTables
{
public:
    explicit HistoryTables(StoreConnection &database) : m_database(database) {}

    // The connection's settings: a write-ahead log, so that a committed step
    // survives the program's end and a power cut loses at most the last
    // steps, never the file; pages given back to the file system when
    // reclaimed, which a store made before that needs one VACUUM to take up;
    // and states dropped without writing their pages over with zeros first
    // (the system's SQLite does that by default), which put every page
    // dropped into the log: as large as the history's bound for the step
    // that drops the most. The pages are given back and cut off the file
    // soon after, and the file is the user's alone. Before any other
    // statement.
    bool configure();
    // The first problem a quick check of the whole file finds, empty when
    // it found none; nothing when the check could not run.
    std::optional<QString> problem();
    // Makes a file made before reclaiming give its free pages back from now
    // on: a VACUUM rewrites it once. Outside a transaction.
    bool takeUpReclaiming();
    // Makes the tables and the index that are missing.
    bool create();

    struct History
    {
        qint64 id = 0;
        qint64 current = -1;
    };
    // Every history, the one touched last first.
    std::optional<QList<History>> histories();
    // A new history, current -1, touched never; its id.
    std::optional<qint64> addHistory();
    // The histories past the newest kept ones touched, other than history.
    std::optional<QList<qint64>> historiesBeyond(qint64 history, int kept);
    bool dropHistory(qint64 history);
    bool setCurrent(qint64 history, qint64 seq);
    // Makes history the one touched last.
    bool touch(qint64 history);

    bool insertState(qint64 history, qint64 seq, const QByteArray &stored);
    // Drops the states from seq on, or up to seq.
    bool dropStatesFrom(qint64 history, qint64 seq);
    bool dropStatesUpTo(qint64 history, qint64 seq);
    struct Size
    {
        qint64 seq = 0;
        qint64 bytes = 0;
    };
    // The seq of history's stored state nearest to seq, the later of two as
    // near; -1 when it holds none.
    std::optional<qint64> nearestState(qint64 history, qint64 seq);
    // The sizes of history's states, oldest first.
    std::optional<QList<Size>> sizes(qint64 history);
    // Hands the stored states of history to take, newest first from below
    // seq (down) or oldest first from seq on (up), at most limit of them,
    // while take returns true.
    enum class Direction { Down, Up };
    bool readStates(qint64 history, qint64 seq, Direction direction, int limit,
                    const std::function<bool(qint64 seq, const QByteArray &stored)> &take);

    // Gives up to pages free pages back to the file system, at the next
    // checkpoint; how many it gave.
    std::optional<qint64> reclaim(int pages);
    // Copies the log into the store, which then gives back the pages
    // reclaimed, and cuts the log to nothing. Outside a transaction; while
    // another editor reads or writes the store, the log is left as it is
    // for a later call.
    void checkpoint();

private:
    std::optional<qint64> number(const QString &pragma);

    StoreConnection &m_database;
};
