#pragma once

#include <QKeySequence>
#include <QList>

class QKeyEvent;

// The keys that undo and redo changes of the map: Ctrl+Z undoes, Ctrl+Shift+Z
// and Ctrl+Y redo. A text box that edits text keeps them for its own text.
QList<QKeySequence> UndoKeys();
QList<QKeySequence> RedoKeys();

bool IsUndoKey(const QKeyEvent *event);
bool IsRedoKey(const QKeyEvent *event);
