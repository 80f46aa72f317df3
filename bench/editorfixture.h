#pragma once

#include <QPoint>

class frmMain;
class QWidget;

// One main window, shown on the offscreen platform and kept for the whole run.
frmMain &editor();
QWidget &editorCanvas();

// Widget pixel of the middle of cell index i on the canvas.
QPoint cellCentre(int i);

// Fills the map with every tile type, walkable flag, layer and event kind.
void paintVariedMap();

// Every cell grass, walkable, layer 1, no event.
void paintUniformMap();

// Every cell with an event text of exactly 100 characters.
void fillMapWithEvents();
