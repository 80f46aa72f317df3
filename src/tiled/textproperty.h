#pragma once

#include "tileddocument.h"

#include <optional>

// A text of the map (its name, a cell's event) as a Tiled string property.
// A text that XML can carry is kept as it is under its own name ("event");
// one holding a control character that XML cannot carry goes under the name
// with "Escaped" added ("eventEscaped"), each such character and each "%"
// written as "%" and two hex digits. Tiled keeps both forms unchanged.
TiledProperty TextProperty(const QString &name, const QString &text);

// True when name is the plain or the escaped form of the text property base.
bool IsTextProperty(const QString &name, const QString &base);

// The text a plain or escaped property holds; nothing for a malformed escape.
std::optional<QString> PropertyText(const TiledProperty &property, const QString &base);
