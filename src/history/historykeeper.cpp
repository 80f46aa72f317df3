#include "historykeeper.h"

#include "historystore.h"
#include "undohistory.h"

#include <sys/resource.h>
#include <unistd.h>

namespace {

// Linux's nice value of the store's thread, one for each thread: at 10 it
// gets about a tenth of a processor that a thread at 0 also wants.
constexpr int StoreNiceness = 10;

} // namespace

HistoryKeeper::HistoryKeeper(UndoHistory &history, const QString &folder, Opening opening)
    : QObject(&history)
    , m_store(std::make_unique<HistoryStore>(folder))
{
    Q_ASSERT(history.currentKey() == 0 && !history.canUndo() && !history.canRedo());
    qRegisterMetaType<TileMap>();
    qRegisterMetaType<QList<TileMap>>();
    m_store->moveToThread(&m_thread);
    // The interface first: where the store's thread and the interface's wait
    // for the same processor, the store gives way. It still gets its turn,
    // so it catches up as soon as the interface rests.
    connect(&m_thread, &QThread::started, this, [] { setpriority(PRIO_PROCESS, gettid(), StoreNiceness); },
            Qt::DirectConnection);
    connect(&history, &UndoHistory::recorded, m_store.get(), &HistoryStore::record);
    connect(&history, &UndoHistory::moved, m_store.get(), &HistoryStore::move);
    connect(&history, &UndoHistory::redoTailRestored, m_store.get(), &HistoryStore::keepRedoTail);
    connect(m_store.get(), &HistoryStore::opened, this,
            [this, &history](const QList<TileMap> &earlier, const QList<TileMap> &redoTail, bool keeping) {
                history.putBefore(earlier, redoTail);
                emit opened(keeping);
            });
    // Queued ahead of every step, for the thread to take first once it runs.
    HistoryStore *store = m_store.get();
    QMetaObject::invokeMethod(store, [store, start = history.current()] { store->open(start); });
    if (opening == Opening::Now)
        start();
}

void HistoryKeeper::start()
{
    m_thread.start();
}

HistoryKeeper::~HistoryKeeper()
{
    // The window closes: an open under way need not load what it continues.
    m_store->stopLoading();
    // A window closed before it was up still has its steps written.
    start();
    // Queued after every step recorded so far, so it runs once they are written.
    QMetaObject::invokeMethod(m_store.get(), &HistoryStore::close, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}
