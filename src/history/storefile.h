#pragma once

#include "storeconnection.h"

#include <QString>

#include <functional>

// How opening the store went: open; damaged, so that the file is set aside;
// held by another program; or not to be used (no room, no rights).
enum class StoreOutcome { Open, Damaged, Busy, Unusable };

// What opening the store came to.
struct StoreOpening
{
    StoreOutcome outcome = StoreOutcome::Unusable;
    // Why the store is not open, in SQLite's words or the check's.
    QString reason;
    // A damaged store set aside on the way: what was wrong and its new name.
    QString damage;
    QString asideName;
};

// Opens the store's file at path on database and makes it ready: readable
// by the user only, configured, checked whole; then runs ready (claiming a
// history, say), whose failure the connection tells.
StoreOpening OpenStoreFile(StoreConnection &database, const QString &path, const std::function<bool()> &ready);

// Opens the store with OpenStoreFile; a store found damaged is closed, set
// aside and begun anew, once.
StoreOpening OpenSettingAsideDamaged(StoreConnection &database, const QString &path, const std::function<bool()> &ready);

// Renames a damaged store, with its log and index, to
// "<store>.damaged-<time>" beside it, readable by the user only, and removes
// all but the newest HistoryBounds::KeptDamagedStores of them; returns the new name, or
// nothing when the store could not be renamed.
QString SetAsideDamaged(const QString &store);
