/*
 * Opens the history database and, when its file is damaged, moves that file away and begins a new
 * one. OpenSettingAsideDamaged tries OpenStoreFile, and only on a Damaged outcome closes the
 * connection, renames the files through SetAsideDamaged and tries once more. The outcome of a try
 * comes either from the failure the connection holds or from the text of the table check.
 */
#include "storefile.h"

#include "historybounds.h"
#include "historyfolder.h"
#include "historytables.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

StoreOpening Opening(StoreOutcome outcome, const QString &reason = QString())
{
    StoreOpening opening;
    opening.outcome = outcome;
    opening.reason = reason;
    return opening;
}

StoreOpening Failed(const StoreConnection &database)
{
    switch (database.failure()) {
    case StoreConnection::Failure::Busy:
        return Opening(StoreOutcome::Busy, database.reason());
    case StoreConnection::Failure::Damaged:
        return Opening(StoreOutcome::Damaged, database.reason());
    case StoreConnection::Failure::Other:
        break;
    }
    return Opening(StoreOutcome::Unusable, database.reason());
}

void RemoveWithJournals(const QString &store)
{
    QFile::remove(store);
    for (const QString &suffix : JournalSuffixes())
        QFile::remove(store + suffix);
}

// The names sort by the time they were set aside.
void RemoveOldDamaged(const QString &store)
{
    const QFileInfo info(store);
    QStringList aside = info.dir().entryList({info.fileName() + QStringLiteral(".damaged-*")}, QDir::Files, QDir::Name);
    // The pattern matches the journals of stores set aside too. They are left out so that each
    // store counts once; RemoveWithJournals takes them along with their store.
    aside.removeIf([](const QString &name) {
        return std::any_of(JournalSuffixes().begin(), JournalSuffixes().end(),
                           [&name](const QString &suffix) { return name.endsWith(suffix); });
    });
    // The oldest names come first: with five stores aside and a bound of three, the first two go.
    for (qsizetype i = 0; i < aside.size() - HistoryBounds::KeptDamagedStores; ++i)
        RemoveWithJournals(info.dir().filePath(aside.at(i)));
}

} // namespace

StoreOpening OpenStoreFile(StoreConnection &database, const QString &path, const std::function<bool()> &ready)
{
    MakeStorePrivate(path);
    HistoryTables tables(database);
    if (!database.open(path, HistoryBounds::BusyMilliseconds) || !tables.configure())
        return Failed(database);
    // No value means that the check itself failed, a text says what is damaged, and an empty text
    // means a whole store.
    const std::optional<QString> problem = tables.problem();
    if (!problem)
        return Failed(database);
    if (!problem->isEmpty())
        return Opening(StoreOutcome::Damaged, *problem);
    // A store that cannot be rewritten now keeps its size until a later start.
    tables.takeUpReclaiming();
    if (!ready())
        return Failed(database);
    return Opening(StoreOutcome::Open);
}

StoreOpening OpenSettingAsideDamaged(StoreConnection &database, const QString &path, const std::function<bool()> &ready)
{
    const StoreOpening first = OpenStoreFile(database, path, ready);
    if (first.outcome != StoreOutcome::Damaged)
        return first;
    // An open connection would hold on to the old file, under its new name or against the rename.
    database.close();
    const QString asideName = SetAsideDamaged(path);
    if (asideName.isEmpty())
        return Opening(StoreOutcome::Damaged, first.reason + QStringLiteral("; it cannot be set aside"));
    // A second Damaged outcome is returned as it is, so a store that keeps failing cannot cause a
    // loop.
    StoreOpening second = OpenStoreFile(database, path, ready);
    second.damage = first.reason;
    second.asideName = asideName;
    return second;
}

QString SetAsideDamaged(const QString &store)
{
    // UTC and a fixed width down to the millisecond make the order of names the order of age,
    // which RemoveOldDamaged relies on.
    const QString aside = store + QStringLiteral(".damaged-")
        + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddThhmmsszzz"));
    if (!QFile::rename(store, aside))
        return QString();
    // The log and the index of the damaged store belong to it, not to the new one.
    for (const QString &part : {QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::rename(store + part, aside + part);
    MakeStorePrivate(aside);
    RemoveOldDamaged(store);
    return QFileInfo(aside).fileName();
}
