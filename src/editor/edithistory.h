#pragma once

#include "history/undohistory.h"

#include <QObject>

class frmMain;

// The editor's undo and redo: each command that changes the map is one step,
// and the map after the step is recorded in the history. Steps may nest (a
// Flood yields, and whatever runs in its yields joins it): the map is
// recorded when the outermost step ends. Ctrl+Z undoes, Ctrl+Shift+Z and
// Ctrl+Y redo, in every window of the editor; they are ignored while a step
// is under way.
class EditHistory : public QObject
{
    Q_OBJECT

public:
    // Starts from the map as it is now, with the undo and redo keys on window.
    explicit EditHistory(frmMain &window);

    UndoHistory &history() { return m_history; }

    void beginStep();
    void endStep();
    // A step that has already happened: a command that does not yield.
    void stepDone();
    bool stepOpen() const { return m_depth > 0; }

    // Make the state before or after the current one the map, and show it.
    void undo();
    void redo();

    // One step for the scope it lives in.
    class Step
    {
    public:
        explicit Step(EditHistory &history) : m_history(history) { m_history.beginStep(); }
        ~Step() { m_history.endStep(); }
        Step(const Step &) = delete;
        Step &operator=(const Step &) = delete;

    private:
        EditHistory &m_history;
    };

private:
    void addKeys();
    void restore(const TileMap &state);

    frmMain &m_window;
    UndoHistory m_history;
    int m_depth = 0;
};
