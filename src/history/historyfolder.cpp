#include "historyfolder.h"

#include <QDir>
#include <QtGlobal>

QString HistoryFolder()
{
    // Qt 6.4 has no standard location for state, so the variable is read here.
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty() || QDir::isRelativePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return QDir(state).filePath(QStringLiteral("tessellon"));
}
