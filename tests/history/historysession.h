#pragma once

// A session of the editor's history as the store's tests need it: an
// UndoHistory wired straight to a HistoryStore on the test's own thread. The
// store writes the steps it is sent once the thread's events are processed,
// or on write().

#include "history/historystore.h"
#include "history/undohistory.h"

#include <QCoreApplication>
#include <QList>
#include <QRandomGenerator>
#include <QString>

// A map told apart from others by its name and one painted cell.
inline TileMap mapNamed(const QString &name, qint16 type = 0)
{
    TileMap map;
    map.name = name;
    map.cells[type % CellCount].FXType = type % 4;
    return map;
}

// A map as large as long events make it: a message of length characters in
// every cell, random printable ASCII, which compresses little.
inline TileMap mapOfLongEvents(qsizetype length = 1000)
{
    TileMap map;
    map.name = QStringLiteral("Long events");
    for (MapCell &cell : map.cells) {
        QString text(length, Qt::Uninitialized);
        for (QChar &c : text)
            c = QChar(u'!' + QRandomGenerator::global()->bounded(94));
        cell.Event = QStringLiteral("MSG=") + text.mid(4);
    }
    return map;
}

struct HistorySession
{
    UndoHistory history{TileMap()};
    HistoryStore store;
    bool keeping = false;

    explicit HistorySession(const QString &folder, qint64 keptBytes = HistoryBounds::KeptStoredBytes)
        : store(folder, keptBytes)
    {
        QObject::connect(&history, &UndoHistory::recorded, &store, &HistoryStore::record);
        QObject::connect(&history, &UndoHistory::moved, &store, &HistoryStore::move);
        QObject::connect(&history, &UndoHistory::redoTailRestored, &store, &HistoryStore::keepRedoTail);
        QObject::connect(&store, &HistoryStore::opened, &history,
                         [this](const QList<TileMap> &earlier, const QList<TileMap> &redoTail, bool kept) {
                             history.putBefore(earlier, redoTail);
                             keeping = kept;
                         });
        store.open(history.current());
    }

    // Writes the steps sent so far, as the thread's next events would.
    void write() { QCoreApplication::sendPostedEvents(&store, QEvent::MetaCall); }

    void record(const QList<TileMap> &states)
    {
        for (const TileMap &state : states)
            history.record(state);
    }

    // What Ctrl+Z shows, press after press, back to the oldest state.
    QList<TileMap> undoneStates()
    {
        QList<TileMap> shown;
        while (history.canUndo())
            shown << history.undo();
        return shown;
    }
};
