#pragma once

#include <QString>
#include <QStringList>

// The folder of the kept history: $XDG_STATE_HOME/tessellon, or
// ~/.local/state/tessellon when the variable is unset or not an absolute
// path, as the XDG base directory rules ask.
QString HistoryFolder();

// The kept maps are the user's alone, whatever the umask: the folder is made
// (or made again) readable by the user only, with any parent it makes, and
// so are every file in it and the store's journal files, the store made
// empty when it is not there yet. Returns false when the folder cannot be
// made.
bool MakePrivateFolder(const QString &folder);
void MakeFilePrivate(const QString &file);
void MakeStorePrivate(const QString &store);

// The files SQLite keeps beside a store, by the ends of their names: the
// rollback journal, the log and its index.
const QStringList &JournalSuffixes();
