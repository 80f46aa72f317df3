#include "historyfolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtGlobal>

#include <algorithm>

namespace {

constexpr QFileDevice::Permissions UserOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// The files SQLite keeps beside a database: the rollback journal, the log and
// its index. Each takes the database's permissions when SQLite makes it.
const QString JournalSuffixes[] = {QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")};

void MakePrivate(const QString &file)
{
    if (QFileInfo::exists(file))
        QFile::setPermissions(file, UserOnly);
}

void RemoveWithJournals(const QString &store)
{
    QFile::remove(store);
    for (const QString &suffix : JournalSuffixes)
        QFile::remove(store + suffix);
}

// The names sort by the time they were set aside.
void RemoveOldDamaged(const QString &store)
{
    const QFileInfo info(store);
    QStringList aside = info.dir().entryList({info.fileName() + QStringLiteral(".damaged-*")}, QDir::Files, QDir::Name);
    aside.removeIf([](const QString &name) {
        return std::any_of(std::begin(JournalSuffixes), std::end(JournalSuffixes),
                           [&name](const QString &suffix) { return name.endsWith(suffix); });
    });
    for (qsizetype i = 0; i < aside.size() - KeptDamagedStores; ++i)
        RemoveWithJournals(info.dir().filePath(aside.at(i)));
}

} // namespace

QString HistoryFolder()
{
    // Qt 6.4 has no standard location for state, so the variable is read here.
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty() || QDir::isRelativePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return QDir(state).filePath(QStringLiteral("tessellon"));
}

bool MakePrivateFolder(const QString &folder)
{
    const QFileInfo info(folder);
    if (!info.isDir() && !(QDir().mkpath(info.absolutePath()) && QDir().mkdir(folder, UserOnly | QFileDevice::ExeOwner)))
        return false;
    // A folder an earlier version made readable by everyone.
    QFile::setPermissions(folder, UserOnly | QFileDevice::ExeOwner);
    return true;
}

void MakeStorePrivate(const QString &store)
{
    QFile made(store);
    if (!QFileInfo::exists(store))
        made.open(QIODevice::WriteOnly | QIODevice::NewOnly, UserOnly);
    MakePrivate(store);
    for (const QString &suffix : JournalSuffixes)
        MakePrivate(store + suffix);
}

QString SetAsideDamaged(const QString &store)
{
    const QString aside = store + QStringLiteral(".damaged-")
        + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddThhmmsszzz"));
    if (!QFile::rename(store, aside))
        return QString();
    MakePrivate(aside);
    // The log and the index of the damaged store belong to it, not to the new one.
    for (const QString &part : {QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        if (QFile::exists(store + part) && QFile::rename(store + part, aside + part))
            MakePrivate(aside + part);
    }
    RemoveOldDamaged(store);
    return QFileInfo(aside).fileName();
}
