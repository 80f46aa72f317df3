#include "historystart.h"

#include "history/historykeeper.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

// Starts the keeper after the first expose of the window has been handled:
// Qt paints and flushes the window while it handles that event.
class FirstExposeWatcher : public QObject
{
public:
    FirstExposeWatcher(QWindow *window, HistoryKeeper *keeper) : QObject(keeper), m_keeper(keeper)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && static_cast<QWindow *>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, m_keeper, &HistoryKeeper::start);
            deleteLater();
        }
        return false;
    }

private:
    HistoryKeeper *m_keeper;
};

} // namespace

HistoryKeeper *KeepHistoryOnceShown(QWidget &window, UndoHistory &history, const QString &folder)
{
    auto *keeper = new HistoryKeeper(history, folder, HistoryKeeper::Opening::AtStart);
    // The native window is made now rather than at show(), so that the
    // watcher is there for its first expose.
    window.winId();
    new FirstExposeWatcher(window.windowHandle(), keeper);
    return keeper;
}
