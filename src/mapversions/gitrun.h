#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Running git for the map tools, and what they ask of the repository a
// command runs in. Every run inherits the environment: a hook's
// GIT_INDEX_FILE (git commit -a stages into a file of its own) reaches the
// git that the tool starts, so that it reads the index being committed.

struct GitRun
{
    int status = -1;
    QByteArray out;
    QString err;
};

// git with arguments, input on its standard input, in folder (the working
// folder when empty).
GitRun RunGit(const QStringList &arguments, const QByteArray &input = {}, const QString &folder = {});

// The repository around folder (the working folder when empty).
struct GitPlace
{
    // git rev-parse --absolute-git-dir: a worktree's own.
    QString gitDir;
    // The top of the work tree, which paths in the index start from.
    QString top;
    // The commit HEAD names; empty before the first commit.
    QByteArray head;
};

// Nothing outside a work tree, or when git cannot run.
std::optional<GitPlace> FindGitPlace(const QString &folder = {});

// Whether a rebase is replaying commits: git swaps the sides then, so that
// ours is the upstream and theirs the commit replayed. rebase-merge for the
// merge backend, rebase-apply/rebasing for --apply (git am alone leaves
// rebase-apply/applying, where ours is the branch, as in a merge).
bool Rebasing(const QString &gitDir);

// The contents of git's objects named by ids, in their order, read by one
// git cat-file --batch; nothing for an object that git does not have.
QList<std::optional<QByteArray>> ReadGitObjects(const QList<QByteArray> &ids, const QString &folder = {});

// An index entry as git ls-files -s gives it.
struct IndexEntry
{
    QByteArray id;
    int stage = 0;
    // From the top of the work tree (--full-name).
    QString path;
};

// The entries of git ls-files -z with arguments (-s, -u, --resolve-undo,
// pathspecs) and --full-name.
QList<IndexEntry> ListIndex(const QStringList &arguments, const QString &folder = {});

// A path from the top of the work tree as a pathspec that matches it alone.
QString TopPathspec(const QString &path);

// text in single quotes for a shell, whatever it holds: how git-setup names
// the tool in git's settings and hooks.
QString ShellQuoted(QString text);

// text as one word for a shell, quoted only when it needs to be: for the
// commands that the tool's messages tell to run.
QString ShellWord(const QString &text);
