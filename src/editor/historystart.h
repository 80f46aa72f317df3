#pragma once

#include <QString>

class HistoryKeeper;
class QWidget;
class UndoHistory;

// Keeps history, the window's, in the history store of folder. The store
// (Qt SQL, its driver, the database and its thread) opens once the window has
// been shown and painted, off the start's path; steps and undo made before
// then wait for it. The keeper is a child of history.
HistoryKeeper *KeepHistoryOnceShown(QWidget &window, UndoHistory &history, const QString &folder);
