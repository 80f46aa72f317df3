#pragma once

#include <QKeySequence>
#include <QList>

class QKeyEvent;
class QLineEdit;
class QPlainTextEdit;

// The keys that undo and redo changes of the map: Ctrl+Z undoes, Ctrl+Shift+Z
// and Ctrl+Y redo. A text box that edits text keeps them for its own text.
QList<QKeySequence> UndoKeys();
QList<QKeySequence> RedoKeys();

bool IsUndoKey(const QKeyEvent *event);
bool IsRedoKey(const QKeyEvent *event);

// Makes box keep the undo and redo keys for its own text: it claims them
// before any shortcut of the map sees them, and each of them undoes or redoes
// its typing (Ctrl+Y too, which the desktop's own keys may lack), or does
// nothing when the box has nothing to undo or redo.
void KeepUndoKeys(QLineEdit *box);
void KeepUndoKeys(QPlainTextEdit *box);
