#pragma once

#include "editor/frmmain.h"
#include "map/mapstep.h"

#include <benchmark/benchmark.h>

#include <QPoint>
#include <QTemporaryDir>

#include <memory>

class QWidget;

// One main window, shown on the offscreen platform and kept for the whole run.
frmMain &editor();
QWidget &editorCanvas(frmMain &window = editor());

// A main window of its own, started as the program starts it: with the
// history store, in a state folder of its own or in stateHome, or without.
// The store has loaded when it is made, unless told not to wait for it; when
// it goes, it waits for the store to be written.
class StartedEditor
{
public:
    explicit StartedEditor(bool keepHistory, const QString &stateHome = QString(), bool waitForStore = true);
    ~StartedEditor();

    frmMain &window() const { return *m_window; }

private:
    QTemporaryDir m_state;
    std::unique_ptr<frmMain> m_window;
};

// A benchmark's work on a main window, and the windows it runs on to compare
// the undo history's cost: the shared window; the same inside a step held
// open, where nothing is recorded; a window started with the history store
// or without it.
using WindowWork = void (*)(benchmark::State &, frmMain &);

template <WindowWork Work>
void onEditor(benchmark::State &state)
{
    Work(state, editor());
}

template <WindowWork Work>
void recordingNothing(benchmark::State &state)
{
    const MapStep heldOpen;
    Work(state, editor());
}

template <WindowWork Work, bool KeepHistory>
void onStartedEditor(benchmark::State &state)
{
    const StartedEditor started(KeepHistory);
    Work(state, started.window());
}

// Widget pixel of the middle of cell index i on the canvas.
QPoint cellCentre(int i);

// Fills the map with every tile type, walkable flag, layer and event kind.
void paintVariedMap(frmMain &window = editor());

// Every cell grass, walkable, layer 1, no event.
void paintUniformMap();

// Every cell with an event text of exactly 100 characters.
void fillMapWithEvents();
