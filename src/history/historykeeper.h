#pragma once

#include <QObject>
#include <QThread>

#include <memory>

class HistoryStore;
class UndoHistory;

// Keeps an UndoHistory in the history store of a folder as it changes. The
// store works on a thread of its own, so that the interface never waits for
// the disk. The states of the history it continues arrive a moment after the
// store opens and are put before the first state; until then undo stops at
// the start. A child of the history it keeps.
class HistoryKeeper : public QObject
{
    Q_OBJECT

public:
    // When the store opens: at once, or at start(), so that a program can
    // open it once its window is up. Steps recorded before wait for it.
    enum class Opening { Now, AtStart };

    // Only at the start of a session: history holds its start state alone.
    HistoryKeeper(UndoHistory &history, const QString &folder, Opening opening = Opening::Now);
    // Starts the store's thread, which opens the store; later calls do nothing.
    void start();
    // Waits until every state recorded so far is written.
    ~HistoryKeeper() override;

signals:
    // The store is open and the states it continues are in the history;
    // keeping is false when the session keeps no history.
    void opened(bool keeping);

private:
    QThread m_thread;
    std::unique_ptr<HistoryStore> m_store;
};
