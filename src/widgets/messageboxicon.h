#pragma once

class QMessageBox;

// Names a message box's icon for screen readers by what it shows
// ("Question", "Warning" ...): Qt leaves the picture nameless. Call once the
// box has its icon.
void NameMessageBoxIcon(QMessageBox &box);
