#pragma once

#include "map/mapresult.h"

#include <QString>

// The editor's words for a map that cannot be read or saved.

// Shown for a file the reader cannot take; a second line says why, where
// there is more to say than that.
extern const QString UnsupportedFileMessage;

// The text of LoadMap's error box.
QString ReadFailureText(const MapResult &result);

// The text of SaveMap's error box.
QString SaveFailureText(const MapResult &result);
