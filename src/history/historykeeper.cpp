#include "historykeeper.h"

#include "historystore.h"
#include "undohistory.h"

HistoryKeeper::HistoryKeeper(UndoHistory &history, const QString &folder)
    : QObject(&history)
    , m_store(std::make_unique<HistoryStore>(folder))
{
    Q_ASSERT(history.currentKey() == 0 && !history.canUndo() && !history.canRedo());
    qRegisterMetaType<TileMap>();
    qRegisterMetaType<QList<TileMap>>();
    m_store->moveToThread(&m_thread);
    connect(&history, &UndoHistory::recorded, m_store.get(), &HistoryStore::record);
    connect(&history, &UndoHistory::moved, m_store.get(), &HistoryStore::move);
    connect(&history, &UndoHistory::redoTailRestored, m_store.get(), &HistoryStore::keepRedoTail);
    connect(m_store.get(), &HistoryStore::opened, this,
            [this, &history](const QList<TileMap> &earlier, const QList<TileMap> &redoTail, bool keeping) {
                history.putBefore(earlier, redoTail);
                emit opened(keeping);
            });
    m_thread.start();
    HistoryStore *store = m_store.get();
    QMetaObject::invokeMethod(store, [store, start = history.current()] { store->open(start); });
}

HistoryKeeper::~HistoryKeeper()
{
    // The window closes: an open under way need not load what it continues.
    m_store->stopLoading();
    // Queued after every step recorded so far, so it runs once they are written.
    QMetaObject::invokeMethod(m_store.get(), &HistoryStore::close, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}
