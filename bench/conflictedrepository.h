#pragma once

#include <QStringList>
#include <QTemporaryDir>

// A real conflict for the merge window's start-up: a repository set up by
// tessellon-map git-setup where two branches changed three fields of the
// island map differently, merged, with the map left unmerged; and the index
// stages written beside it as git mergetool writes them.
class ConflictedRepository
{
public:
    ConflictedRepository();

    // The top of the repository, where git mergetool starts its tool.
    QString folder() const { return m_dir.path(); }
    // tessellon's arguments there, as git mergetool passes them.
    QStringList mergeArguments() const;

private:
    QTemporaryDir m_dir;
};
