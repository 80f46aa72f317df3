#pragma once

#include "history/undohistory.h"

#include <QObject>

class QWidget;

// The editor's undo and redo: the history records the map after each step
// the map reports (mapstep.h), and Ctrl+Z undoes, Ctrl+Shift+Z and Ctrl+Y
// redo, in every window of the editor; they are ignored while a step is
// under way.
class EditHistory : public QObject
{
    Q_OBJECT

public:
    // Starts from the map as it is now, with the undo and redo keys on window.
    explicit EditHistory(QWidget &window);

    UndoHistory &history() { return m_history; }

    // Make the state before or after the current one the map.
    void undo();
    void redo();

signals:
    // Undo or redo replaced the map, which is to be shown whole.
    void mapReplaced();

private:
    void addKeys();
    void restore(const TileMap &state);

    QWidget &m_window;
    UndoHistory m_history;
};
