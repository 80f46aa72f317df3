#pragma once

#include <QEvent>
#include <QHash>
#include <QObject>
#include <QRandomGenerator>
#include <QString>

#include <functional>

class frmMain;
class QWidget;

// Plays a reproducible stream of random user actions on the main window and
// its dialogs, all through real events. Before an action that yields to the
// event loop (Flood, New Map, an erase with its grid redraw) it posts a burst
// of further actions, which then arrive while that action is yielding. The
// undo and redo keys go wherever the focus is, through the shortcuts.
class StormDriver : public QObject
{
    Q_OBJECT

public:
    StormDriver(frmMain &window, quint32 seed);

    void runOne();
    // Delivers whatever is still posted.
    void drain();

    // Actions played, by kind, whether sent at once or posted.
    QHash<QString, int> played;
    // Clicks on the dialogs' action buttons, which need the dialog open.
    QHash<QString, int> buttonRuns;
    // Events and steps posted to arrive later.
    int posted = 0;
    // Posted events and actions that ran inside another action's yield.
    int arrivedWhileYielding = 0;
    // Of those, the ones that yield in turn: a Flood, New Map or erase inside another's yield.
    int nestedYielding = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Delivery { Now, Posted };
    enum class Kind {
        Move, Press, Release, DoubleClick, PaletteClick, WalkableClick, LayerKey, Flood, NewMap, SetName,
        OpenEventByMenu, EventDialogEdit, AddEvent, RandomPattern, AdvancedProperties, HelpWindow, CloseWindow,
        Undo, Redo
    };

    Kind pickKind();
    void play(Kind kind, Delivery delivery);
    void postBurst();

    void deliver(QWidget *target, QEvent *event, Delivery delivery);
    void mouse(QWidget *target, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons,
               Delivery delivery);
    void click(QWidget *target, Delivery delivery);
    void key(QWidget *target, int key, const QString &text, Delivery delivery);
    void trigger(const char *actionName, Delivery delivery);
    void later(Delivery delivery, std::function<void()> step);

    void pointerAction(Kind kind, Delivery delivery);
    void eventDialogEdit();
    void addEvent();
    void bulkTool(const char *menuItem, const char *runButton);
    void closeWindow();
    void undoKey(bool redo);

    QPoint randomCanvasPoint();
    Qt::MouseButton randomButton();
    bool chance(int percent) { return int(m_random.bounded(100)) < percent; }

    frmMain &m_window;
    QRandomGenerator m_random;
    QWidget *m_canvas;
    // Set while a top-level action runs; anything posted that is delivered
    // then has arrived inside one of its yields.
    int m_nesting = 0;
    // Posted events not yet delivered, and whether the action they end yields.
    QHash<QEvent *, bool> m_postedEvents;
    bool m_nextPostYields = false;
};
