#include "storeconnection.h"

#include <QLibrary>
#include <QSqlDatabase>

namespace {

// SQLite's primary result codes that say how a statement failed.
constexpr int SqliteBusy = 5;
constexpr int SqliteLocked = 6;
constexpr int SqliteCorrupt = 11;
constexpr int SqliteNotADatabase = 26;

// sqlite3_config's setting of the page cache's first block.
constexpr int SqliteConfigPageCache = 7;

// Each page cache of SQLite takes a block of 20 pages, 85 KiB, at its first
// page; opening the store made two. The store reads a few pages at a time
// on a thread of its own, and the two blocks were a tenth of the memory the
// open store adds to the editor, so SQLite is told to allocate its pages as
// it reads them. Qt SQL does not reach the setting: it goes to the SQLite
// library that the driver has loaded, and holds from its first connection
// on (a later call is refused, harmlessly).
void allocatePagesAsRead()
{
    using Config = int (*)(int, ...);
    static const bool done = [] {
        const auto config = reinterpret_cast<Config>(QLibrary::resolve(QStringLiteral("sqlite3"), 0, "sqlite3_config"));
        if (config)
            config(SqliteConfigPageCache, static_cast<void *>(nullptr), 0, 0);
        return true;
    }();
    Q_UNUSED(done);
}

} // namespace

bool StoreConnection::open(const QString &path, int busyMilliseconds)
{
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    allocatePagesAsRead();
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
