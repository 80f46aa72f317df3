#pragma once

#include "history/undohistory.h"

#include <QObject>

class frmMain;

// The editor's undo and redo: the history records the map after each step
// the map reports (mapstep.h), and Ctrl+Z undoes, Ctrl+Shift+Z and Ctrl+Y
// redo, in every window of the editor; they are ignored while a step is
// under way.
class EditHistory : public QObject
{
    Q_OBJECT

public:
    // Starts from the map as it is now, with the undo and redo keys on window.
    explicit EditHistory(frmMain &window);

    UndoHistory &history() { return m_history; }

    // Make the state before or after the current one the map, and show it.
    void undo();
    void redo();

private:
    void addKeys();
    void restore(const TileMap &state);

    frmMain &m_window;
    UndoHistory m_history;
};
