#include "historyfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtGlobal>

namespace {

constexpr QFileDevice::Permissions UserOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

void MakePrivate(const QString &file)
{
    if (QFileInfo::exists(file))
        QFile::setPermissions(file, UserOnly);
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
    for (const QString &suffix : JournalSuffixes())
        MakePrivate(store + suffix);
}

const QStringList &JournalSuffixes()
{
    // Each takes the store's permissions when SQLite makes it.
    static const QStringList suffixes = {QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")};
    return suffixes;
}
