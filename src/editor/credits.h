#pragma once

#include <QString>

// Who made the editor, for the first title and the About box.
namespace Credits {

inline const QString Product = QStringLiteral("Tessellon");
inline const QString Authors = QStringLiteral("the Tessellon developers");
inline const QString WebSite = QStringLiteral("https://tessellon.example.org/");
inline const QString Year = QStringLiteral("2026");

} // namespace Credits
