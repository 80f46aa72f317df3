#pragma once

#include <QString>

// The folder of the kept history: $XDG_STATE_HOME/tessellon, or
// ~/.local/state/tessellon when the variable is unset or not an absolute
// path, as the XDG base directory rules ask.
QString HistoryFolder();

// The kept maps are the user's alone, whatever the umask: the folder is made
// (or made again) readable by the user only, and so are the store and its
// journal files, the store made empty when it is not there yet. Returns false
// when the folder cannot be made.
bool MakePrivateFolder(const QString &folder);
void MakeStorePrivate(const QString &store);

// How many damaged stores set aside are kept; older ones are removed.
constexpr int KeptDamagedStores = 3;

// Renames a damaged store, with its log and index, to
// "<store>.damaged-<time>" beside it, readable by the user only, and removes
// all but the newest KeptDamagedStores of them; returns the new name, or
// nothing when the store could not be renamed.
QString SetAsideDamaged(const QString &store);
