/*
 * Turns each operation on the stored histories and their states into SQL run through the shared
 * StoreConnection. A failed statement comes back as false or an empty optional, while the
 * connection keeps the error for the caller to report. Nothing here begins a transaction:
 * HistoryStore wraps its writes in inTransaction, so a step made of several statements lands whole
 * or not at all. Settings go first, then the tables, then rows. States hang on a history's id and
 * are ordered by seq, which the reads, drops and size queries all rely on.
 */
#include "historytables.h"

#include "historybounds.h"

#include <QStringList>

namespace {

// SQLite's auto_vacuum setting that gives free pages back when asked to.
constexpr qint64 IncrementalVacuum = 2;

// The first problem of a check's report, which may run over many lines
// under a heading.
QString FirstProblem(const QString &report)
{
    const QStringList lines = report.split(u'\n', Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        // Headings such as "*** in database main ***" name no problem. The fallback below keeps
        // the result from being empty, which problem() reserves for a check that found nothing.
        if (!line.startsWith(QStringLiteral("***")))
            return line;
    }
    return QStringLiteral("the check found it damaged");
}

} // namespace

bool HistoryTables::configure()
{
    // Reclaiming is taken at once by a new file, before the log's setting
    // makes its first page, and by an older file with its next VACUUM.
    // Setting it again would write to the file at every start.
    const std::optional<qint64> vacuum = number(QStringLiteral("PRAGMA auto_vacuum"));
    if (!vacuum || (*vacuum != IncrementalVacuum && !m_database.run(QStringLiteral("PRAGMA auto_vacuum = INCREMENTAL"))))
        return false;
    // The log mode is stored in the file, but the other three hold for this connection alone, so
    // they are set at every opening.
    const QString settings[] = {QStringLiteral("PRAGMA journal_mode = WAL"), QStringLiteral("PRAGMA synchronous = NORMAL"),
                                QStringLiteral("PRAGMA journal_size_limit = %1").arg(HistoryBounds::LogBytes),
                                QStringLiteral("PRAGMA secure_delete = FAST")};
    for (const QString &setting : settings) {
        if (!m_database.run(setting))
            return false;
    }
    return true;
}

std::optional<QString> HistoryTables::problem()
{
    std::optional<QSqlQuery> check = m_database.run(QStringLiteral("PRAGMA quick_check"));
    if (!check)
        return std::nullopt;
    // A sound file gives the single row "ok". Three outcomes stay apart: no value for a check that
    // could not run, an empty string for no problem, text for damage.
    if (check->next() && check->value(0).toString() == QStringLiteral("ok"))
        return QString();
    return FirstProblem(check->value(0).toString());
}

bool HistoryTables::takeUpReclaiming()
{
    const std::optional<qint64> vacuum = number(QStringLiteral("PRAGMA auto_vacuum"));
    // Needs configure() to have run on this same connection: an older file still reads its old
    // setting until VACUUM applies the one requested there.
    return vacuum && (*vacuum == IncrementalVacuum || m_database.run(QStringLiteral("VACUUM")));
}

bool HistoryTables::create()
{
    // AUTOINCREMENT keeps the id of a dropped history from being given out again. Ids start at 1,
    // which lets HistoryStore take an id of 0 as closed.
    const QString statements[] = {
        QStringLiteral("CREATE TABLE IF NOT EXISTS histories (id INTEGER PRIMARY KEY AUTOINCREMENT,"
                       " current INTEGER NOT NULL, touched INTEGER NOT NULL)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS states (history INTEGER NOT NULL, seq INTEGER NOT NULL,"
                       " size INTEGER NOT NULL, map BLOB NOT NULL, PRIMARY KEY (history, seq)) WITHOUT ROWID"),
        // The sizes a write adds up read from a few pages, not from the page
        // of every state's row.
        QStringLiteral("CREATE INDEX IF NOT EXISTS state_sizes ON states (history, seq, size)"),
    };
    for (const QString &statement : statements) {
        if (!m_database.run(statement))
            return false;
    }
    return true;
}

std::optional<QList<HistoryTables::History>> HistoryTables::histories()
{
    std::optional<QSqlQuery> rows =
        m_database.run(QStringLiteral("SELECT id, current FROM histories ORDER BY touched DESC, id DESC"));
    if (!rows)
        return std::nullopt;
    QList<History> histories;
    while (rows->next())
        histories.append({rows->value(0).toLongLong(), rows->value(1).toLongLong()});
    return histories;
}

std::optional<qint64> HistoryTables::addHistory()
{
    std::optional<QSqlQuery> added =
        m_database.run(QStringLiteral("INSERT INTO histories (current, touched) VALUES (-1, 0)"));
    // With touched at 0, a new history sorts behind every one that has been touched, until its
    // first touch().
    if (!added)
        return std::nullopt;
    return added->lastInsertId().toLongLong();
}

std::optional<QList<qint64>> HistoryTables::historiesBeyond(qint64 history, int kept)
{
    // SQLite takes OFFSET only after a LIMIT, and -1 means no limit. With kept 2 and other
    // histories touched 9, 7, 4 and 1, the ids of those touched 4 and 1 are returned.
    std::optional<QSqlQuery> rows = m_database.run(
        QStringLiteral("SELECT id FROM histories WHERE id != ? ORDER BY touched DESC, id DESC LIMIT -1 OFFSET ?"),
        {history, kept});
    if (!rows)
        return std::nullopt;
    QList<qint64> ids;
    while (rows->next())
        ids << rows->value(0).toLongLong();
    return ids;
}

bool HistoryTables::dropHistory(qint64 history)
{
    // No foreign key ties the tables together, so the states need a statement of their own; the
    // caller's transaction keeps the two deletions together.
    return m_database.run(QStringLiteral("DELETE FROM states WHERE history = ?"), {history})
        && m_database.run(QStringLiteral("DELETE FROM histories WHERE id = ?"), {history});
}

bool HistoryTables::setCurrent(qint64 history, qint64 seq)
{
    return m_database.run(QStringLiteral("UPDATE histories SET current = ? WHERE id = ?"), {seq, history}).has_value();
}

bool HistoryTables::touch(qint64 history)
{
    // One more than the highest in the store: with 3 and 7 present, the history gets 8, even if it
    // held the 7 itself.
    return m_database
        .run(QStringLiteral("UPDATE histories SET touched = (SELECT max(touched) FROM histories) + 1 WHERE id = ?"),
             {history})
        .has_value();
}

bool HistoryTables::insertState(qint64 history, qint64 seq, const QByteArray &stored)
{
    // A seq already stored makes this fail on the primary key. That is why HistoryStore drops the
    // states from seq on first: recording at 3 over states 0 to 5 removes 3, 4 and 5, then inserts
    // the new 3.
    return m_database
        .run(QStringLiteral("INSERT INTO states (history, seq, size, map) VALUES (?, ?, ?, ?)"),
             {history, seq, stored.size(), stored})
        .has_value();
}

bool HistoryTables::dropStatesFrom(qint64 history, qint64 seq)
{
    // Includes seq itself; matching no rows still counts as success.
    return m_database.run(QStringLiteral("DELETE FROM states WHERE history = ? AND seq >= ?"), {history, seq})
        .has_value();
}

bool HistoryTables::dropStatesUpTo(qint64 history, qint64 seq)
{
    return m_database.run(QStringLiteral("DELETE FROM states WHERE history = ? AND seq <= ?"), {history, seq})
        .has_value();
}

std::optional<qint64> HistoryTables::nearestState(qint64 history, qint64 seq)
{
    // With states 4 and 8 stored and 6 asked for, both are 2 away and the descending seq picks 8.
    std::optional<QSqlQuery> row = m_database.run(
        QStringLiteral("SELECT seq FROM states WHERE history = ? ORDER BY abs(seq - ?), seq DESC LIMIT 1"),
        {history, seq});
    if (!row)
        return std::nullopt;
    return row->next() ? row->value(0).toLongLong() : -1;
}

std::optional<QList<HistoryTables::Size>> HistoryTables::sizes(qint64 history)
{
    // The state_sizes index holds every column used here, so no map is read.
    std::optional<QSqlQuery> rows =
        m_database.run(QStringLiteral("SELECT seq, size FROM states WHERE history = ? ORDER BY seq"), {history});
    if (!rows)
        return std::nullopt;
    QList<Size> sizes;
    while (rows->next())
        sizes.append({rows->value(0).toLongLong(), rows->value(1).toLongLong()});
    return sizes;
}

bool HistoryTables::readStates(qint64 history, qint64 seq, Direction direction, int limit,
                               const std::function<bool(qint64, const QByteArray &)> &take)
{
    // Down leaves seq out and Up takes it in, so two calls with the same seq never hand over a
    // state twice: at 5, one gives 4, 3, 2 and the other 5, 6, 7.
    const QString sql = direction == Direction::Down
        ? QStringLiteral("SELECT seq, map FROM states WHERE history = ? AND seq < ? ORDER BY seq DESC LIMIT ?")
        : QStringLiteral("SELECT seq, map FROM states WHERE history = ? AND seq >= ? ORDER BY seq LIMIT ?");
    std::optional<QSqlQuery> rows = m_database.run(sql, {history, seq, limit});
    if (!rows)
        return false;
    // The condition does all the work. A take that returns false ends the reading early, which is
    // still a success.
    while (rows->next() && take(rows->value(0).toLongLong(), rows->value(1).toByteArray())) {
    }
    return true;
}

std::optional<qint64> HistoryTables::reclaim(int pages)
{
    const std::optional<qint64> free = number(QStringLiteral("PRAGMA freelist_count"));
    if (!free)
        return std::nullopt;
    // SQLite gives one page back each time the statement steps, and Qt steps
    // a statement that returns no columns once.
    const qint64 given = qMin<qint64>(*free, pages);
    // With 10 pages free and a bound of 4, four runs give back 4 and the rest wait for a later
    // write. A result of 0 tells HistoryStore that no checkpoint is needed on this account.
    for (qint64 page = 0; page < given; ++page) {
        if (!m_database.run(QStringLiteral("PRAGMA incremental_vacuum")))
            return std::nullopt;
    }
    return given;
}

void HistoryTables::checkpoint()
{
    // The result is not passed on: the steps are already committed, so a checkpoint that does not
    // happen delays the shrinking and loses nothing.
    m_database.run(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
}

std::optional<qint64> HistoryTables::number(const QString &pragma)
{
    std::optional<QSqlQuery> value = m_database.run(pragma);
    if (!value || !value->next())
        return std::nullopt;
    return value->value(0).toLongLong();
}
