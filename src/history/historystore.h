#pragma once

#include "historybounds.h"
#include "historyclaim.h"
#include "historytables.h"
#include "storeconnection.h"

#include "map/mapmodel.h"

#include <QList>
#include <QObject>
#include <QString>

#include <atomic>
#include <optional>

// The store that keeps the map's history from one session to the next: an
// SQLite database, history.sqlite in the history folder. Every session
// writes to a history of its own, which it claims (historyclaim.h); the
// tables and their statements are HistoryTables, the bounds HistoryBounds,
// which storeretention.h keeps, and storefile.h opens the file and sets a
// damaged one aside. This class writes the session's steps, hands over the
// states of the history it continues, and says in one line on stderr when
// the store fails.
//
// Its work waits on the disk: HistoryKeeper runs it on a thread of its own.
// The steps that have come in by the time the thread gets to them are
// written in one transaction, so that a thread that fell behind a quick run
// of steps catches up with one commit instead of one per step.
class HistoryStore : public QObject
{
    Q_OBJECT

public:
    static QString fileName() { return QStringLiteral("history.sqlite"); }

    // keptBytes: the bound on a history's stored bytes, other than
    // HistoryBounds::KeptStoredBytes in tests.
    explicit HistoryStore(const QString &folder, qint64 keptBytes = HistoryBounds::KeptStoredBytes,
                          QObject *parent = nullptr);
    // Closes the store.
    ~HistoryStore() override;

    bool isOpen() const { return m_history.id > 0; }

    // From any thread: the session ends, so that the states of the history
    // it continues are no longer of use. An open under way stops loading
    // them, and closing then waits only for the steps to be written.
    void stopLoading() { m_stopLoading = true; }

public slots:
    // Opens the store and claims a history for a session that starts from
    // start, the state of key 0; emits opened. A store that is damaged is set
    // aside and a fresh one begun; one that cannot be used leaves the session
    // without history. Either is said in one line on stderr.
    void open(const TileMap &start);
    // UndoHistory's recorded, moved and redoTailRestored: with the last, the
    // states stored after the start keep their place, and the start state
    // is never written.
    void record(qint64 key, const TileMap &state);
    void move(qint64 key);
    void keepRedoTail();
    // Ends the session: writes the steps not written yet and lets go of the
    // history, which the next session may continue.
    void close();

signals:
    // The states of the history continued up to its current one, and those
    // after it that could have been redone, oldest first; keeping is false
    // when this session keeps no history.
    void opened(const QList<TileMap> &earlier, const QList<TileMap> &redoTail, bool keeping);

private:
    // A step waiting to be written: a state recorded under a key, or a move
    // to the state of a key (no state).
    struct Pending
    {
        qint64 key = 0;
        std::optional<TileMap> state;
    };

    bool claim();
    void addPending(Pending step);
    // Writes the steps not written yet, in one transaction.
    void flush();
    bool writeStep(const Pending &step);
    bool writeStart();
    bool insertState(qint64 seq, const TileMap &state);
    // Gives free pages back within the transaction under way; the file
    // shrinks by them as shrink() copies the log into it after the
    // transaction. A write that dropped states leaves the pages free, and
    // the log alone never grows enough for SQLite to copy it in by itself.
    bool reclaim();
    void shrink();
    bool touch();
    // Lets go of the history and the database, writing nothing.
    void release();
    QList<TileMap> earlierStates();
    QList<TileMap> redoTail(const QList<TileMap> &earlier);
    void stopKeeping(const QString &why);
    void say(const QString &line) const;

    QString m_folder;
    qint64 m_keptBytes;
    QString m_path;
    QString m_program;
    StoreConnection m_database;
    HistoryTables m_tables{m_database};
    ClaimedHistory m_history;
    // The session's start state until it is written, with the first step.
    std::optional<TileMap> m_start;
    bool m_wrote = false;
    bool m_shrinking = false;
    QList<Pending> m_pending;
    std::atomic_bool m_stopLoading = false;
};
