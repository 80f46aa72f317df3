#include "historyfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtGlobal>

namespace {

constexpr QFileDevice::Permissions UserOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions FolderUserOnly = UserOnly | QFileDevice::ExeOwner;

// Makes folder and its missing parents, each the user's alone as the base
// directory rules ask; the umask only takes bits away, so each is set
// again. A folder that is there keeps its mode: the user made it.
bool MakePrivatePath(const QString &folder)
{
    const QFileInfo info(folder);
    if (info.isDir())
        return true;
    if (!MakePrivatePath(info.absolutePath()))
        return false;
    if (!QDir().mkdir(folder, FolderUserOnly))
        return QFileInfo(folder).isDir();
    return QFile::setPermissions(folder, FolderUserOnly);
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
    if (!MakePrivatePath(folder))
        return false;
    // A folder an earlier version made readable by everyone.
    QFile::setPermissions(folder, FolderUserOnly);
    return true;
}

void MakeFilePrivate(const QString &file)
{
    if (QFileInfo::exists(file))
        QFile::setPermissions(file, UserOnly);
}

void MakeStorePrivate(const QString &store)
{
    QFile made(store);
    if (!QFileInfo::exists(store))
        made.open(QIODevice::WriteOnly | QIODevice::NewOnly, UserOnly);
    MakeFilePrivate(store);
    for (const QString &suffix : JournalSuffixes())
        MakeFilePrivate(store + suffix);
}

const QStringList &JournalSuffixes()
{
    // Each takes the store's permissions when SQLite makes it.
    static const QStringList suffixes = {QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")};
    return suffixes;
}
