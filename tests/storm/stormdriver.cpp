/*
 * Draws weighted random actions and plays them on the main window and its dialogs, either at once
 * or through the event queue. An action drawn by runOne goes through play, which turns it into
 * widget events, a triggered menu action or a step to run. Ahead of an action expected to yield,
 * postBurst queues further actions in posted form, and those queue no burst of their own. The
 * event filter and the queued steps share m_nesting, which tells input arriving during a running
 * action from input arriving between actions. Call drain after the last runOne, since queued input
 * can outlast the action it was queued for.
 */
#include "stormdriver.h"

#include "editor/frmmain.h"
#include "events/frmevent.h"
#include "widgets/layeredit.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <array>

namespace {

// Relative frequencies of the actions; the first four are the bulk of what a user does.
struct Weighted
{
    const char *name;
    int weight;
};

// The order must match the enumerators of Kind, because pickKind casts an index here to a Kind and
// play casts it back for the name. A new kind needs an entry at the same position in both.
constexpr std::array<Weighted, 19> Weights{{
    {"move", 300}, {"press", 60}, {"release", 60}, {"double-click", 20}, {"palette click", 40},
    {"walkable click", 30}, {"layer key", 40}, {"Flood", 6}, {"New Map", 3}, {"Set Name", 5},
    {"Add Event menu", 20}, {"event dialog edit", 20}, {"Add Event button", 20}, {"Random Pattern", 10},
    {"Advanced Properties", 10}, {"Help", 3}, {"close a window", 12}, {"Ctrl+Z", 15}, {"Ctrl+Y", 8},
}};

constexpr std::array<Qt::MouseButton, 3> Buttons{Qt::LeftButton, Qt::RightButton, Qt::MiddleButton};

// The keys a user might hit in the layer box: digits, a letter, a blank, backspace, Enter.
constexpr std::array<std::pair<int, const char *>, 14> LayerKeys{{
    {Qt::Key_0, "0"}, {Qt::Key_1, "1"}, {Qt::Key_2, "2"}, {Qt::Key_3, "3"}, {Qt::Key_4, "4"},
    {Qt::Key_5, "5"}, {Qt::Key_6, "6"}, {Qt::Key_7, "7"}, {Qt::Key_8, "8"}, {Qt::Key_9, "9"},
    {Qt::Key_A, "a"}, {Qt::Key_Space, " "}, {Qt::Key_Backspace, "\b"}, {Qt::Key_Return, "\r"},
}};

// Finds the first visible top-level window of the given class, or null. A window that was closed
// but still exists is hidden and so passed over.
template<class Window>
Window *shown()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<Window *>(widget); window && window->isVisible())
            return window;
    }
    return nullptr;
}

QPoint middle(const QWidget *widget)
{
    return widget->rect().center();
}

} // namespace

// The canvas is looked up once by object name. The filter goes on the application rather than on
// one widget, because posted events go to many different targets.
StormDriver::StormDriver(frmMain &window, quint32 seed)
    : m_window(window), m_random(seed), m_canvas(window.findChild<QWidget *>(QStringLiteral("Picture1")))
{
    Q_ASSERT(m_canvas);
    qApp->installEventFilter(this);
}

// The nesting count is raised only around the action itself, so events delivered between two calls
// are not counted as having arrived in a yield.
void StormDriver::runOne()
{
    const Kind kind = pickKind();
    ++m_nesting;
    play(kind, Delivery::Now);
    --m_nesting;
}

void StormDriver::drain()
{
    // A posted event whose target is destroyed first never reaches the filter, and its entry stays
    // in the table. The limit of 100 rounds ends the loop in that case.
    for (int round = 0; round < 100 && !m_postedEvents.isEmpty(); ++round)
        QApplication::processEvents();
    // Steps queued by later have no entry in m_postedEvents, so the loop may not have run at all
    // while some still wait.
    QApplication::processEvents();
    // processEvents leaves deferred deletions pending when no event loop is running, so they are
    // sent explicitly.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Sees each event before its target does. Events sent at once are not in the table and pass
// uncounted.
bool StormDriver::eventFilter(QObject *, QEvent *event)
{
    const auto found = m_postedEvents.constFind(event);
    if (found != m_postedEvents.cend()) {
        if (m_nesting > 0) {
            ++arrivedWhileYielding;
            // Adds 1 for an event marked as yielding and 0 for others.
            nestedYielding += found.value();
        }
        // The entry must go now: Qt deletes the event after delivery, and a later event could be
        // allocated at the same address.
        m_postedEvents.erase(found);
    }
    // Returning false lets the event go on to its target, as the filter only counts.
    return false;
}

// Picks a kind in proportion to its weight by subtracting weights from the draw until it turns
// negative. The weights add up to 682, so a draw of 0 to 299 gives Move, 300 to 359 gives Press,
// and 360 leaves exactly 0 after Press and so gives Release.
StormDriver::Kind StormDriver::pickKind()
{
    int total = 0;
    for (const Weighted &w : Weights)
        total += w.weight;
    int draw = int(m_random.bounded(total));
    for (size_t k = 0; k < Weights.size(); ++k) {
        draw -= Weights[k].weight;
        if (draw < 0)
            return Kind(k);
    }
    // Not reached while the total is positive, since each draw below it turns negative inside the
    // loop.
    return Kind::Move;
}

void StormDriver::play(Kind kind, Delivery delivery)
{
    played[QLatin1String(Weights[size_t(kind)].name)]++;
    switch (kind) {
    case Kind::Move:
    case Kind::Press:
    case Kind::Release:
    case Kind::DoubleClick:
        pointerAction(kind, delivery);
        break;
    case Kind::PaletteClick:
        click(m_window.findChild<QWidget *>(QStringLiteral("Tile%1").arg(m_random.bounded(4))), delivery);
        break;
    case Kind::WalkableClick:
        click(m_window.findChild<QWidget *>(QStringLiteral("chkWalkable")), delivery);
        break;
    case Kind::LayerKey: {
        const auto &[code, text] = LayerKeys[m_random.bounded(int(LayerKeys.size()))];
        key(m_window.findChild<QWidget *>(QStringLiteral("txtLayer")), code, QLatin1String(text), delivery);
        break;
    }
    case Kind::Flood:
        // The burst is queued before the action starts, so that it is already waiting when the
        // action yields. Only an action played at once does this; if posted ones did too,
        // postBurst and play could call each other without end.
        if (delivery == Delivery::Now)
            postBurst();
        m_nextPostYields = true;
        click(m_window.findChild<QWidget *>(QStringLiteral("Command1")), delivery);
        break;
    case Kind::NewMap:
        if (delivery == Delivery::Now)
            postBurst();
        trigger("mnuNew", delivery);
        break;
    case Kind::SetName:
        click(m_window.findChild<QWidget *>(QStringLiteral("lblName")), delivery);
        break;
    case Kind::OpenEventByMenu:
        trigger("mnuEvent", delivery);
        break;
    case Kind::EventDialogEdit:
        // The step looks for its dialog when it runs, not when it is queued, because actions in
        // between may open or close it.
        later(delivery, [this] { eventDialogEdit(); });
        break;
    case Kind::AddEvent:
        later(delivery, [this] { addEvent(); });
        break;
    case Kind::RandomPattern:
        later(delivery, [this] { bulkTool("mnuRndPattern", "cmdGenerate"); });
        break;
    case Kind::AdvancedProperties:
        later(delivery, [this] { bulkTool("mnuAdvProp", "cmdExecute"); });
        break;
    case Kind::HelpWindow:
        trigger("mnuHlp", delivery);
        break;
    case Kind::CloseWindow:
        later(delivery, [this] { closeWindow(); });
        break;
    case Kind::Undo:
    case Kind::Redo:
        later(delivery, [this, kind] { undoKey(kind == Kind::Redo); });
        break;
    }
}

// Queues 1 to 8 actions. One action can be several events: a double-click alone posts five, so the
// posted count grows faster than the number of actions.
void StormDriver::postBurst()
{
    const int count = 1 + int(m_random.bounded(8));
    for (int i = 0; i < count; ++i)
        play(pickKind(), Delivery::Posted);
}

// Takes over the event, which must be on the heap. sendEvent leaves ownership with the caller,
// hence the delete, while postEvent hands it to the queue, which deletes it after delivery.
void StormDriver::deliver(QWidget *target, QEvent *event, Delivery delivery)
{
    if (delivery == Delivery::Now) {
        QApplication::sendEvent(target, event);
        delete event;
        return;
    }
    ++posted;
    // Recorded before posting, while the pointer is still ours, so that the filter can recognise
    // the event by its address.
    m_postedEvents.insert(event, m_nextPostYields);
    m_nextPostYields = false;
    QApplication::postEvent(target, event);
}

void StormDriver::mouse(QWidget *target, QEvent::Type type, QPoint at, Qt::MouseButton button,
                        Qt::MouseButtons buttons, Delivery delivery)
{
    const QPointF local(at);
    deliver(target, new QMouseEvent(type, local, target->mapToGlobal(local), button, buttons, Qt::NoModifier),
            delivery);
}

void StormDriver::click(QWidget *target, Delivery delivery)
{
    // The release completes a click and starts the action, so a yield mark set by the caller is
    // held back from the press and put on the release.
    const bool yieldsOnRelease = m_nextPostYields;
    m_nextPostYields = false;
    mouse(target, QEvent::MouseButtonPress, middle(target), Qt::LeftButton, Qt::LeftButton, delivery);
    m_nextPostYields = yieldsOnRelease;
    mouse(target, QEvent::MouseButtonRelease, middle(target), Qt::LeftButton, Qt::NoButton, delivery);
}

void StormDriver::key(QWidget *target, int code, const QString &text, Delivery delivery)
{
    deliver(target, new QKeyEvent(QEvent::KeyPress, code, Qt::NoModifier, text), delivery);
    deliver(target, new QKeyEvent(QEvent::KeyRelease, code, Qt::NoModifier, text), delivery);
}

void StormDriver::trigger(const char *actionName, Delivery delivery)
{
    QAction *action = m_window.findChild<QAction *>(QLatin1String(actionName));
    Q_ASSERT(action);
    if (delivery == Delivery::Now)
        action->trigger();
    else
        later(delivery, [action] { action->trigger(); });
}

// Runs a step at once or queues it behind the input already posted. Steps do not pass through
// deliver, so they keep the posted and arrived counts themselves.
void StormDriver::later(Delivery delivery, std::function<void()> step)
{
    if (delivery == Delivery::Now) {
        step();
        return;
    }
    ++posted;
    QMetaObject::invokeMethod(
        this,
        [this, step] {
            if (m_nesting > 0)
                ++arrivedWhileYielding;
            // A step of its own may yield too; what arrives then counts as nested.
            ++m_nesting;
            step();
            --m_nesting;
        },
        Qt::QueuedConnection);
}

// Pointer input over the canvas and a margin around it, with every combination of buttons.
void StormDriver::pointerAction(Kind kind, Delivery delivery)
{
    const QPoint at = randomCanvasPoint();
    switch (kind) {
    case Kind::Move: {
        // Each of the three low bits stands for one entry of Buttons. For example, 5 is binary 101
        // and holds left and middle, while 2 holds the right button alone, the one combination
        // treated as a yielding erase.
        const int combination = int(m_random.bounded(8));
        Qt::MouseButtons held;
        for (int b = 0; b < 3; ++b) {
            if (combination & (1 << b))
                held |= Buttons[b];
        }
        if (held == Qt::RightButton && delivery == Delivery::Now)
            postBurst();
        m_nextPostYields = held == Qt::RightButton;
        mouse(m_canvas, QEvent::MouseMove, at, Qt::NoButton, held, delivery);
        break;
    }
    case Kind::Press: {
        const Qt::MouseButton button = randomButton();
        if (button == Qt::RightButton && delivery == Delivery::Now)
            postBurst();
        m_nextPostYields = button == Qt::RightButton;
        // The button state describes the moment after the event, so a press includes its own
        // button and a release passes none.
        mouse(m_canvas, QEvent::MouseButtonPress, at, button, button, delivery);
        break;
    }
    case Kind::Release:
        mouse(m_canvas, QEvent::MouseButtonRelease, at, randomButton(), Qt::NoButton, delivery);
        break;
    default:
        // A double-click as the system delivers it: press, release, double-click, release.
        mouse(m_canvas, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton, delivery);
        mouse(m_canvas, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, delivery);
        mouse(m_canvas, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, delivery);
        mouse(m_canvas, QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton, delivery);
        mouse(m_canvas, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, delivery);
        break;
    }
}

// Picks a kind in the open event dialog and types into its enabled box.
void StormDriver::eventDialogEdit()
{
    frmEvent *dialog = shown<frmEvent>();
    if (!dialog)
        return;
    const QList<QRadioButton *> options = dialog->findChildren<QRadioButton *>();
    // The click comes before the boxes are examined, because the chosen kind decides which of them
    // is enabled.
    click(options[m_random.bounded(int(options.size()))], Delivery::Now);
    for (QPlainTextEdit *box : dialog->findChildren<QPlainTextEdit *>()) {
        if (!box->isEnabled())
            continue;
        const char *const texts[] = {"x", "=", ",", ":", "\r"};
        const int which = int(m_random.bounded(5));
        // For the punctuation the Qt key code equals the character code, for example 0x3d for the
        // equals sign. Return has a code of its own.
        const int code = which == 4 ? int(Qt::Key_Return) : int(texts[which][0]);
        key(box, code, QLatin1String(texts[which]), Delivery::Now);
    }
}

void StormDriver::addEvent()
{
    if (frmEvent *dialog = shown<frmEvent>()) {
        ++buttonRuns[QStringLiteral("cmdAdd")];
        click(dialog->findChild<QPushButton *>(QStringLiteral("cmdAdd")), Delivery::Now);
    }
}

// Opens a bulk-tool dialog, flips a few of its settings, types a layer key and runs it.
void StormDriver::bulkTool(const char *menuItem, const char *runButton)
{
    trigger(menuItem, Delivery::Now);
    QWidget *dialog = nullptr;
    // The dialog is recognised by the run button it contains, so this needs no knowledge of its
    // class.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->findChild<QPushButton *>(QLatin1String(runButton)))
            dialog = widget;
    }
    if (!dialog)
        return;
    QList<QAbstractButton *> settings;
    for (QCheckBox *box : dialog->findChildren<QCheckBox *>())
        settings << box;
    for (QRadioButton *option : dialog->findChildren<QRadioButton *>())
        settings << option;
    // Makes 0 to 3 clicks, with repeats possible: a check box picked twice ends as it began,
    // whereas a radio button stays chosen.
    for (int flips = int(m_random.bounded(4)); flips > 0 && !settings.isEmpty(); --flips)
        click(settings[m_random.bounded(int(settings.size()))], Delivery::Now);
    if (auto *layer = dialog->findChild<LayerEdit *>(); layer && chance(30)) {
        const auto &[code, text] = LayerKeys[m_random.bounded(int(LayerKeys.size()))];
        key(layer, code, QLatin1String(text), Delivery::Now);
    }
    ++buttonRuns[QLatin1String(runButton)];
    click(dialog->findChild<QPushButton *>(QLatin1String(runButton)), Delivery::Now);
}

void StormDriver::closeWindow()
{
    // The main window is left out because the canvas and the controls used by later actions belong
    // to it.
    QList<QWidget *> open;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget != &m_window && widget->isVisible() && widget->isWindow())
            open << widget;
    }
    if (!open.isEmpty())
        open[m_random.bounded(int(open.size()))]->close();
}

// Ctrl+Z, or one of the two redo keys, as the keyboard sends it to the
// focused control; without one, to the main window.
void StormDriver::undoKey(bool redo)
{
    QWidget *target = QApplication::focusWidget();
    if (!target)
        target = &m_window;
    // keyClick is used instead of key because it offers the press to the shortcuts first, which an
    // event sent straight to the widget would bypass.
    if (!redo)
        QTest::keyClick(target, Qt::Key_Z, Qt::ControlModifier);
    else if (chance(50))
        QTest::keyClick(target, Qt::Key_Y, Qt::ControlModifier);
    else
        QTest::keyClick(target, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
}

QPoint StormDriver::randomCanvasPoint()
{
    // The upper bounds are exclusive, giving x from -30 to 449 and y from -30 to 404. Negative
    // values fall left of or above the canvas. The braces guarantee that x is drawn before y,
    // which keeps a seed's sequence repeatable.
    return {int(m_random.bounded(-30, 450)), int(m_random.bounded(-30, 405))};
}

Qt::MouseButton StormDriver::randomButton()
{
    return Buttons[m_random.bounded(int(Buttons.size()))];
}
