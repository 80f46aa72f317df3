#pragma once

#include <QString>

// The folder of the kept history: $XDG_STATE_HOME/tessellon, or
// ~/.local/state/tessellon when the variable is unset or not an absolute
// path, as the XDG base directory rules ask.
QString HistoryFolder();

// Renames a damaged store, with its log and index, to
// "<store>.damaged-<time>" beside it; returns the new name, or nothing when
// the store could not be renamed.
QString SetAsideDamaged(const QString &store);
