#pragma once

#include <QFont>

// The two small faces of the editor's windows, 6.75 points at 96 dots per inch,
// in condensed cuts so that captions fit the narrow boxes they were made for.
// Fixed pixel sizes keep the pixel-exact layout the same on every screen.
QFont MsSerif();
QFont SmallFonts(bool bold = false);
