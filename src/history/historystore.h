#pragma once

#include "storeconnection.h"

#include "map/mapmodel.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class QLockFile;

// The store that keeps the map's history from one session to the next: an
// SQLite database, history.sqlite in the history folder, in write-ahead log
// mode. Every session writes to a history of its own:
//
//   histories(id INTEGER PRIMARY KEY AUTOINCREMENT, current INTEGER, touched INTEGER)
//   states(history INTEGER, seq INTEGER, size INTEGER, map BLOB, PRIMARY KEY (history, seq))
//
// A session continues the history touched last that no running editor
// holds; it holds it with a lock file beside the store, history-<id>.lock,
// which a killed editor leaves stale. The session's start state follows the
// history's current one: the state of UndoHistory key k is seq base + k.
// "touched" counts up over the store, so that the history written or closed
// last is the one continued next. A map is StoredMap's bytes; size is their
// length, so that the bound is kept without reading them.
//
// Its work waits on the disk: HistoryKeeper runs it on a thread of its own.
// The steps that have come in by the time the thread gets to them are
// written in one transaction, so that a thread that fell behind a quick run
// of steps catches up with one commit instead of one per step.
class HistoryStore : public QObject
{
    Q_OBJECT

public:
    // The histories kept, the ones touched last; and the most bytes of stored
    // states a history keeps, the oldest dropped first (its newest 1,000
    // states, UndoHistory::Kept, are the other bound).
    static constexpr int KeptHistories = 8;
    static constexpr qint64 KeptBytes = 16 * 1024 * 1024;

    static QString fileName() { return QStringLiteral("history.sqlite"); }

    // keptBytes: the bound on a history's bytes, KeptBytes but in tests.
    explicit HistoryStore(const QString &folder, qint64 keptBytes = KeptBytes, QObject *parent = nullptr);
    ~HistoryStore() override;

    bool isOpen() const { return m_history > 0; }

public slots:
    // Opens the store and claims a history for a session that starts from
    // start, the state of key 0; emits opened. A store that is damaged is set
    // aside and a fresh one begun; one that cannot be used leaves the session
    // without history. Either is said in one line on stderr.
    void open(const TileMap &start);
    // UndoHistory's recorded and moved.
    void record(qint64 key, const TileMap &state);
    void move(qint64 key);
    // Lets go of the history; the next session may continue it.
    void close();

signals:
    // The states of the history continued up to its current one, oldest
    // first; keeping is false when this session keeps no history.
    void opened(const QList<TileMap> &earlier, bool keeping);

private:
    enum class Outcome { Claimed, Damaged, Unusable, Busy };

    // A step waiting to be written: a state recorded under a key, or a move
    // to the state of a key (no state).
    struct Pending
    {
        qint64 key = 0;
        std::optional<TileMap> state;
    };

    void addPending(Pending step);
    void writePending();
    bool writeStep(const Pending &step);
    Outcome openDatabase();
    Outcome claim();
    bool claimHistory(qint64 id, qint64 current);
    void forgetOldHistories();
    bool writeStart();
    bool insertState(qint64 seq, const TileMap &state);
    bool dropOldStates(qint64 newestSeq);
    bool touch();
    QList<TileMap> earlierStates();
    Outcome failed();
    void stopKeeping(const QString &why);
    void say(const QString &line) const;

    QString m_folder;
    qint64 m_keptBytes;
    QString m_path;
    QString m_program;
    StoreConnection m_database;
    // Why the store could not be opened.
    QString m_reason;
    std::unique_ptr<QLockFile> m_lock;
    qint64 m_history = 0;
    qint64 m_base = 0;
    std::optional<TileMap> m_start;
    bool m_wrote = false;
    QList<Pending> m_pending;
};
