#include "historystore.h"

#include "historyfolder.h"
#include "storedmap.h"
#include "undohistory.h"

#include <QCoreApplication>
#include <QDir>
#include <QLockFile>
#include <QSqlQuery>

#include <cstdio>

namespace {

// How long a statement waits for a lock another process holds.
constexpr int BusyMilliseconds = 2000;
// The log a large step grew is cut back to this after it is copied into the
// store.
constexpr int LogBytes = 4 * 1024 * 1024;

const QString Schema[] = {
    QStringLiteral("CREATE TABLE IF NOT EXISTS histories (id INTEGER PRIMARY KEY AUTOINCREMENT,"
                   " current INTEGER NOT NULL, touched INTEGER NOT NULL)"),
    QStringLiteral("CREATE TABLE IF NOT EXISTS states (history INTEGER NOT NULL, seq INTEGER NOT NULL,"
                   " size INTEGER NOT NULL, map BLOB NOT NULL, PRIMARY KEY (history, seq)) WITHOUT ROWID"),
};

// The first problem of a check's report, which may run over many lines
// under a heading.
QString firstProblem(const QString &report)
{
    const QStringList lines = report.split(u'\n', Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        if (!line.startsWith(QStringLiteral("***")))
            return line;
    }
    return QStringLiteral("the check found it damaged");
}

} // namespace

HistoryStore::HistoryStore(const QString &folder, qint64 keptBytes, QObject *parent)
    : QObject(parent)
    , m_folder(folder)
    , m_keptBytes(keptBytes)
    , m_path(QDir(folder).filePath(fileName()))
    , m_program(QCoreApplication::applicationName())
    , m_database(QStringLiteral("tessellon-history-%1").arg(quintptr(this)))
{
}

HistoryStore::~HistoryStore()
{
    close();
}

void HistoryStore::open(const TileMap &start)
{
    Outcome outcome = Outcome::Unusable;
    if (MakePrivateFolder(m_folder))
        outcome = openDatabase();
    else
        m_reason = QStringLiteral("its folder cannot be made");

    if (outcome == Outcome::Damaged) {
        const QString reason = m_reason;
        close();
        const QString asideName = SetAsideDamaged(m_path);
        if (asideName.isEmpty()) {
            m_reason = reason + QStringLiteral("; it cannot be set aside");
        } else {
            say(QStringLiteral("The history store %1 could not be read (%2); it was set aside as %3"
                               " and a new one begun.").arg(m_path, reason, asideName));
            outcome = openDatabase();
        }
    }
    if (outcome == Outcome::Busy)
        stopKeeping(QStringLiteral("is in use by another program"));
    else if (outcome != Outcome::Claimed)
        stopKeeping(QStringLiteral("cannot be used (%1)").arg(m_reason));
    if (!isOpen()) {
        emit opened({}, false);
        return;
    }
    m_start = start;
    emit opened(earlierStates(), true);
}

void HistoryStore::record(qint64 key, const TileMap &state)
{
    addPending({key, state});
}

void HistoryStore::move(qint64 key)
{
    addPending({key, std::nullopt});
}

// The steps are written once the thread has taken every step already sent
// to it: the write is queued behind them.
void HistoryStore::addPending(Pending step)
{
    if (!isOpen())
        return;
    m_pending.append(std::move(step));
    if (m_pending.size() == 1)
        QMetaObject::invokeMethod(this, &HistoryStore::writePending, Qt::QueuedConnection);
}

void HistoryStore::writePending()
{
    // Taken out first: a failure closes the store, which writes what is pending.
    const QList<Pending> steps = std::exchange(m_pending, {});
    if (steps.isEmpty() || !isOpen())
        return;
    std::optional<qint64> newest;
    const bool written = m_database.inTransaction([&] {
        if (!writeStart())
            return false;
        for (const Pending &step : steps) {
            if (!writeStep(step))
                return false;
            if (step.state)
                newest = m_base + step.key;
        }
        return (!newest || dropOldStates(*newest)) && touch();
    });
    if (!written)
        stopKeeping(QStringLiteral("cannot be written (%1)").arg(m_database.reason()));
}

bool HistoryStore::writeStep(const Pending &step)
{
    const qint64 seq = m_base + step.key;
    if (step.state
        && !(m_database.run(QStringLiteral("DELETE FROM states WHERE history = ? AND seq >= ?"), {m_history, seq})
             && insertState(seq, *step.state)))
        return false;
    return m_database.run(QStringLiteral("UPDATE histories SET current = ? WHERE id = ?"), {seq, m_history})
        .has_value();
}

void HistoryStore::close()
{
    writePending();
    // A session that wrote ends as the history touched last: the next start
    // continues the editor closed last.
    if (isOpen() && m_wrote)
        m_database.inTransaction([this] { return touch(); });
    m_history = 0;
    m_lock.reset();
    m_database.close();
}

HistoryStore::Outcome HistoryStore::openDatabase()
{
    MakeStorePrivate(m_path);
    if (!m_database.open(m_path, BusyMilliseconds))
        return failed();
    // A committed step survives the program's end, and a power cut loses at
    // most the last steps, never the file.
    const QString settings[] = {QStringLiteral("PRAGMA journal_mode = WAL"), QStringLiteral("PRAGMA synchronous = NORMAL"),
                                QStringLiteral("PRAGMA journal_size_limit = %1").arg(LogBytes)};
    for (const QString &setting : settings) {
        if (!m_database.run(setting))
            return failed();
    }
    std::optional<QSqlQuery> check = m_database.run(QStringLiteral("PRAGMA quick_check"));
    if (!check)
        return failed();
    if (!check->next() || check->value(0).toString() != QStringLiteral("ok")) {
        m_reason = firstProblem(check->value(0).toString());
        return Outcome::Damaged;
    }
    check.reset();
    return claim();
}

HistoryStore::Outcome HistoryStore::claim()
{
    const bool claimed = m_database.inTransaction([this] {
        for (const QString &table : Schema) {
            if (!m_database.run(table))
                return false;
        }
        std::optional<QSqlQuery> histories =
            m_database.run(QStringLiteral("SELECT id, current FROM histories ORDER BY touched DESC, id DESC"));
        if (!histories)
            return false;
        while (histories->next() && !isOpen())
            claimHistory(histories->value(0).toLongLong(), histories->value(1).toLongLong());
        histories.reset();
        if (!isOpen()) {
            std::optional<QSqlQuery> added =
                m_database.run(QStringLiteral("INSERT INTO histories (current, touched) VALUES (-1, 0)"));
            if (!added || !claimHistory(added->lastInsertId().toLongLong(), -1))
                return false;
        }
        forgetOldHistories();
        return true;
    });
    if (claimed)
        return Outcome::Claimed;
    m_history = 0;
    m_lock.reset();
    return failed();
}

bool HistoryStore::claimHistory(qint64 id, qint64 current)
{
    auto lock = std::make_unique<QLockFile>(QDir(m_folder).filePath(QStringLiteral("history-%1.lock").arg(id)));
    // Held for the whole session: only a lock whose editor is gone is stale.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return false;
    m_lock = std::move(lock);
    m_history = id;
    m_base = current + 1;
    return true;
}

void HistoryStore::forgetOldHistories()
{
    std::optional<QSqlQuery> old = m_database.run(QStringLiteral("SELECT id FROM histories WHERE id != ?"
                                                                 " ORDER BY touched DESC, id DESC LIMIT -1 OFFSET ?"),
                                                  {m_history, KeptHistories - 1});
    if (!old)
        return;
    QList<qint64> ids;
    while (old->next())
        ids << old->value(0).toLongLong();
    old.reset();
    for (qint64 id : ids) {
        // A history another editor holds is left to it.
        QLockFile lock(QDir(m_folder).filePath(QStringLiteral("history-%1.lock").arg(id)));
        lock.setStaleLockTime(0);
        if (!lock.tryLock(0))
            continue;
        m_database.run(QStringLiteral("DELETE FROM states WHERE history = ?"), {id});
        m_database.run(QStringLiteral("DELETE FROM histories WHERE id = ?"), {id});
    }
}

bool HistoryStore::writeStart()
{
    // The start state is written with the session's first step, so that a
    // start that changes nothing writes nothing. Whatever could have been
    // redone at the end of the last session goes as this session's states
    // take its place.
    if (!m_start)
        return true;
    const bool written =
        m_database.run(QStringLiteral("DELETE FROM states WHERE history = ? AND seq = ?"), {m_history, m_base})
        && insertState(m_base, *m_start);
    if (written)
        m_start.reset();
    return written;
}

bool HistoryStore::insertState(qint64 seq, const TileMap &state)
{
    const QByteArray stored = StoredMap(state);
    return m_database
        .run(QStringLiteral("INSERT INTO states (history, seq, size, map) VALUES (?, ?, ?, ?)"),
             {m_history, seq, stored.size(), stored})
        .has_value();
}

bool HistoryStore::dropOldStates(qint64 newestSeq)
{
    if (!m_database.run(QStringLiteral("DELETE FROM states WHERE history = ? AND seq <= ?"),
                        {m_history, newestSeq - UndoHistory::Kept}))
        return false;
    std::optional<QSqlQuery> sizes = m_database.run(
        QStringLiteral("SELECT seq, size FROM states WHERE history = ? ORDER BY seq DESC"), {m_history});
    if (!sizes)
        return false;
    qint64 bytes = 0;
    std::optional<qint64> dropFrom;
    // The newest state is kept whatever its size.
    for (bool newest = true; sizes->next() && !dropFrom; newest = false) {
        bytes += sizes->value(1).toLongLong();
        if (bytes > m_keptBytes && !newest)
            dropFrom = sizes->value(0).toLongLong();
    }
    sizes.reset();
    return !dropFrom
        || m_database.run(QStringLiteral("DELETE FROM states WHERE history = ? AND seq <= ?"), {m_history, *dropFrom});
}

bool HistoryStore::touch()
{
    m_wrote = true;
    return m_database
        .run(QStringLiteral("UPDATE histories SET touched = (SELECT max(touched) FROM histories) + 1 WHERE id = ?"),
             {m_history})
        .has_value();
}

QList<TileMap> HistoryStore::earlierStates()
{
    std::optional<QSqlQuery> rows =
        m_database.run(QStringLiteral("SELECT seq, map FROM states WHERE history = ? AND seq < ? ORDER BY seq DESC LIMIT ?"),
                       {m_history, m_base, UndoHistory::Kept - 1});
    QList<TileMap> earlier;
    // Keys follow the order of the list: a state that cannot be read ends it,
    // and so does a gap.
    for (qint64 seq = m_base - 1; rows && rows->next() && rows->value(0).toLongLong() == seq; --seq) {
        std::optional<TileMap> state = MapFromStored(rows->value(1).toByteArray());
        if (!state)
            break;
        if (!earlier.isEmpty())
            ShareTexts(*state, earlier.first());
        earlier.prepend(*state);
    }
    return earlier;
}

void HistoryStore::stopKeeping(const QString &why)
{
    m_wrote = false;
    say(QStringLiteral("The history store %1 %2; this session keeps no history.").arg(m_path, why));
    close();
}

void HistoryStore::say(const QString &line) const
{
    // One line whatever the database said.
    QString said = line;
    said.replace(u'\n', u' ');
    std::fputs(qPrintable(m_program + QStringLiteral(": ") + said + u'\n'), stderr);
}

HistoryStore::Outcome HistoryStore::failed()
{
    m_reason = m_database.reason();
    switch (m_database.failure()) {
    case StoreConnection::Failure::Busy:
        return Outcome::Busy;
    case StoreConnection::Failure::Damaged:
        return Outcome::Damaged;
    case StoreConnection::Failure::Other:
        break;
    }
    return Outcome::Unusable;
}
