#include "historyfolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtGlobal>

QString HistoryFolder()
{
    // Qt 6.4 has no standard location for state, so the variable is read here.
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty() || QDir::isRelativePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return QDir(state).filePath(QStringLiteral("tessellon"));
}

QString SetAsideDamaged(const QString &store)
{
    const QString aside = store + QStringLiteral(".damaged-")
        + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddThhmmsszzz"));
    if (!QFile::rename(store, aside))
        return QString();
    // The log and the index of the damaged store belong to it, not to the new one.
    for (const QString &part : {QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        if (QFile::exists(store + part))
            QFile::rename(store + part, aside + part);
    }
    return QFileInfo(aside).fileName();
}
