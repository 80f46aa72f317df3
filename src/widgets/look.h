#pragma once

// Gives the program its look, the same on every desktop: Qt's classic
// "Windows" style, the classic interface font and greyed text that stays
// legible. Call once, after the application object is made and before the
// first window.
void SetUpLook();

