#pragma once

class QPlainTextEdit;

// Gives the program its look, the same on every desktop: Qt's classic
// "Windows" style, the classic interface font and greyed text that stays
// legible. Call once, after the application object is made and before the
// first window.
void SetUpLook();

// A multi-line text box whose text starts at the inner edge of its border, as
// in a classic edit control, so that the designed lines fit its width.
void LayOutFromEdge(QPlainTextEdit *box);
