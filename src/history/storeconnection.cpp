#include "storeconnection.h"

#include <QSqlDatabase>

namespace {

// SQLite's primary result codes that say how a statement failed.
constexpr int SqliteBusy = 5;
constexpr int SqliteLocked = 6;
constexpr int SqliteCorrupt = 11;
constexpr int SqliteNotADatabase = 26;

} // namespace

bool StoreConnection::open(const QString &path, int busyMilliseconds)
{
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    database.setDatabaseName(path);
    database.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyMilliseconds));
    if (database.open())
        return true;
    m_error = database.lastError();
    return false;
}

void StoreConnection::close()
{
    if (!QSqlDatabase::contains(m_name))
        return;
    QSqlDatabase::database(m_name, false).close();
    QSqlDatabase::removeDatabase(m_name);
}

std::optional<QSqlQuery> StoreConnection::run(const QString &sql, const QVariantList &values)
{
    QSqlQuery query(QSqlDatabase::database(m_name, false));
    bool done = query.prepare(sql);
    for (const QVariant &value : values)
        query.addBindValue(value);
    done = done && query.exec();
    if (!done) {
        m_error = query.lastError();
        return std::nullopt;
    }
    return std::optional<QSqlQuery>(std::move(query));
}

bool StoreConnection::inTransaction(const std::function<bool()> &work)
{
    if (!run(QStringLiteral("BEGIN IMMEDIATE")))
        return false;
    if (work() && run(QStringLiteral("COMMIT")))
        return true;
    // The failure told is the work's, not the rollback's.
    const QSqlError error = m_error;
    run(QStringLiteral("ROLLBACK"));
    m_error = error;
    return false;
}

StoreConnection::Failure StoreConnection::failure() const
{
    // Extended result codes keep the primary code in their low byte.
    switch (m_error.nativeErrorCode().toInt() & 0xff) {
    case SqliteBusy:
    case SqliteLocked:
        return Failure::Busy;
    case SqliteCorrupt:
    case SqliteNotADatabase:
        return Failure::Damaged;
    default:
        return Failure::Other;
    }
}

QString StoreConnection::reason() const
{
    return m_error.databaseText().isEmpty() ? m_error.text() : m_error.databaseText();
}
