#pragma once

#include <QFont>

// The two small faces of the editor's windows, 6.75 points at 96 dots per inch,
// in condensed cuts so that captions fit the narrow boxes they were made for.
// Fixed pixel sizes keep the pixel-exact layout the same on every screen.
QFont MsSerif();
QFont SmallFonts(bool bold = false);

// The interface font of buttons, text boxes and message boxes that name no
// face of their own: the size of the classic 8-point interface font at 96 dots
// per inch, 11 pixels, in the condensed sans-serif cut, so that the event
// dialog's creation texts keep their lines in its narrow boxes.
QFont InterfaceFont();
