#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>

#include <optional>

// The versions of the map files this editor read or wrote in this run, so
// that a file another program changed since is never replaced unknowingly.
//
// A version is the file's bytes, kept as their size and hash: a file whose
// bytes differ was changed, even when its size and time stayed the same (a
// rewrite within the time stamp's resolution, or by a program that keeps the
// old time), while one rewritten with the same bytes, or only touched, loses
// nothing when it is replaced and is not told as changed. A file that cannot
// be read when it is remembered has no version known.
class KnownVersions
{
public:
    // Takes the file's bytes as they are now on disk as the version known:
    // after the editor read or wrote them, or the user agreed to replace them.
    void remember(const QString &fileName);

    // When the file is one the editor read or wrote, and it now holds other
    // bytes (or cannot be read), the time it was last changed; nothing when it
    // is unknown, unchanged or gone.
    std::optional<QDateTime> changedSince(const QString &fileName) const;

private:
    // By the file's path with links resolved, so that every name of the
    // file finds its version.
    QHash<QString, QByteArray> m_versions;
};
