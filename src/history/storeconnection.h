#pragma once

#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

#include <functional>
#include <optional>

// A connection to an SQLite database through Qt SQL, used on the thread that
// opened it: statements that tell whether they failed, transactions that take
// the write lock at once, and what a failure means for the store.
class StoreConnection
{
public:
    // How a statement failed: another process holds the lock, the file is
    // no database or a damaged one, or anything else (no room, no rights).
    enum class Failure { Busy, Damaged, Other };

    explicit StoreConnection(const QString &name) : m_name(name) {}
    ~StoreConnection() { close(); }
    StoreConnection(const StoreConnection &) = delete;
    StoreConnection &operator=(const StoreConnection &) = delete;

    // Statements wait up to busyMilliseconds for a lock another process holds.
    bool open(const QString &path, int busyMilliseconds);
    void close();

    // The query, ready to step through its rows, or nothing when it failed.
    std::optional<QSqlQuery> run(const QString &sql, const QVariantList &values = {});
    // Runs work in a transaction, committed when it returns true and rolled
    // back otherwise; the write lock is taken at the start, so that waiting
    // for it happens there and never halfway through.
    bool inTransaction(const std::function<bool()> &work);

    Failure failure() const;
    // What the last failure was, in SQLite's own words.
    QString reason() const;

private:
    QString m_name;
    QSqlError m_error;
};
