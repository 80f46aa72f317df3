#pragma once

#include <QByteArray>
#include <QString>

// Writing a file so that it is replaced whole or left as it was, byte for
// byte, whatever fails: the disk filling up, a quota, an I/O error, a file
// size limit. QSaveFile is not enough here: Qt 6.4 renames its temporary file
// over the target even when the last write, the sync or the close failed.

// Why fileName cannot be a target or a source: a folder, a device, a pipe or
// a socket, whose content is no file's. Empty for a plain file or none.
QString NotPlainFileReason(const QString &fileName);

// Replaces fileName (the file a symbolic link points to, for a link) with
// content. A file the user may not write is refused. The new file is
// written beside it under a name of fixed length, ".tessellon-", a mark of
// fileName's own and ".tmp", locked while it is written, synced and renamed
// over it, keeping its permissions and, where the system lets us, its
// owner. In a folder that takes no new files, or where the rename would be
// refused (a sticky folder), the existing file is rewritten in place with
// its whole size reserved first, and its old bytes are put back if a write
// fails; until the new content is whole, its first bytes mark it as no map.
// A save that succeeded removes what saves of fileName that were killed
// left behind. Returns the reason of a failure, in the system's words, or
// nothing.
QString SaveWhole(const QString &fileName, const QByteArray &content);
