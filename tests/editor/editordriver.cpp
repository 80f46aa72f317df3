// The whole editor in a process of its own, for the crash test:
//
//   editordriver steps STATE_HOME RECORD SEED COUNT [wait]
//     starts the main window as the program does, keeping its history in the
//     state folder under STATE_HOME (as XDG_STATE_HOME). Once the states of
//     the last session are loaded, presses Ctrl+Z on the window up to three
//     times and prints each map it shows ("shown BASE64"), then "ready".
//     Then takes COUNT random steps through the window's controls (strokes
//     on the canvas, Flood, Generate, Execute, Add Event, New Map), printing
//     "step N" after each, and ends; with "wait", it waits to be killed
//     instead. Each state the history takes on is
//     appended to RECORD ("MSECS BASE64", StoredMap's bytes) the moment its
//     step ends, before the store hears of it, so that the record holds
//     every state the store can have, whenever the process is killed. After
//     each of its steps the driver checks that the history took on one state
//     at most, the map as the step left it, and stops otherwise: the record
//     then holds only maps of complete steps.

#include "crashrun.h"

#include "editor/canvas.h"
#include "editor/commandline.h"
#include "editor/frmmain.h"
#include "events/frmevent.h"
#include "history/historyfolder.h"
#include "history/historykeeper.h"
#include "history/undohistory.h"
#include "map/currentmap.h"
#include "tools/frmadvanced.h"
#include "tools/frmrandom.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <cstdio>

namespace {

template <class Window>
Window *shownWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<Window *>(widget); window && window->isVisible())
            return window;
    }
    qFatal("a tool window did not open");
}

class Driver : public CrashRun
{
public:
    Driver(frmMain &window, const QString &recordFile, quint32 seed, int count, bool wait)
        : CrashRun(recordFile, seed, count, wait), m_window(window)
    {
        // Connected before the store is, so that a state is in the record
        // before the store's thread can have it.
        UndoHistory &history = window.undoHistory();
        connect(&history, &UndoHistory::recorded, this, [this](qint64, const TileMap &state) {
            log(state);
            ++m_recorded;
            m_lastRecorded = state;
        });
        connect(&history, &UndoHistory::moved, this, [this, &history] { log(history.current()); });
        // The start state is stored only with a later step, so it has no time.
        log(history.current(), 0);
    }

    // The first Ctrl+Z of a new start, and a few more, as real key presses.
    void start()
    {
        m_window.activateWindow();
        if (!QTest::qWaitForWindowActive(&m_window))
            qFatal("the window never became active");
        for (int i = 0; i < 3 && m_window.undoHistory().canUndo(); ++i) {
            QTest::keyClick(&m_window, Qt::Key_Z, Qt::ControlModifier);
            say("shown " + encoded(CurrentMap()));
        }
        run();
    }

private:
    void step() override
    {
        switch (m_random.bounded(10)) {
        case 0:
            complete([this] {
                click(m_window.findChild<QWidget *>(tileName()));
                click(m_window.findChild<QWidget *>(QStringLiteral("Command1")));
            });
            break;
        case 1:
            complete([this] { generate(); });
            break;
        case 2:
            complete([this] { execute(); });
            break;
        case 3:
            addEvent();
            break;
        case 4:
            complete([this] { m_window.findChild<QAction *>(QStringLiteral("mnuNew"))->trigger(); });
            break;
        default:
            complete([this] { stroke(); });
        }
    }

    // Takes one step of the editor, and stops unless the history took on
    // nothing but the map as the step left it.
    template <class Work>
    void complete(Work work)
    {
        m_recorded = 0;
        work();
        if (m_recorded > 1 || (m_recorded == 1 && m_lastRecorded != CurrentMap()))
            qFatal("the history took on a map of a step under way");
    }

    QString tileName() { return QStringLiteral("Tile%1").arg(m_random.bounded(4)); }

    static void click(QWidget *widget) { QTest::mouseClick(widget, Qt::LeftButton); }

    QPoint randomCell() { return Canvas::cellCentre(TilePosition(qint16(m_random.bounded(int(CellCount))))); }

    void sendMouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QWidget *canvas = m_window.findChild<QWidget *>(QStringLiteral("Picture1"));
        QMouseEvent event(type, QPointF(at), canvas->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(canvas, &event);
    }

    // Painting or erasing from a press to its release, over a few cells.
    void stroke()
    {
        const Qt::MouseButton button = m_random.bounded(4) == 0 ? Qt::RightButton : Qt::LeftButton;
        if (button == Qt::LeftButton)
            click(m_window.findChild<QWidget *>(tileName()));
        QPoint at = randomCell();
        sendMouse(QEvent::MouseMove, at, Qt::NoButton, {});
        sendMouse(QEvent::MouseButtonPress, at, button, button);
        for (int i = 0, n = int(m_random.bounded(0, 6)); i < n; ++i) {
            at = randomCell();
            sendMouse(QEvent::MouseMove, at, Qt::NoButton, button);
        }
        sendMouse(QEvent::MouseButtonRelease, at, button, {});
    }

    void generate()
    {
        m_window.findChild<QAction *>(QStringLiteral("mnuRndPattern"))->trigger();
        frmRandom *tool = shownWindow<frmRandom>();
        click(tool->findChild<QPushButton *>(QStringLiteral("cmdGenerate")));
        tool->close();
    }

    void execute()
    {
        m_window.findChild<QAction *>(QStringLiteral("mnuAdvProp"))->trigger();
        frmAdvanced *tool = shownWindow<frmAdvanced>();
        click(tool->findChild<QWidget *>(QStringLiteral("Options0")));
        click(tool->findChild<QWidget *>(QStringLiteral("Option%1").arg(1 + m_random.bounded(3))));
        click(tool->findChild<QPushButton *>(QStringLiteral("cmdExecute")));
        tool->close();
    }

    // A double click on a cell opens the event dialog: its presses paint the
    // cell, a step of their own. A message is typed into the dialog's box
    // before Add Event.
    void addEvent()
    {
        complete([this] {
            QTest::mouseDClick(m_window.findChild<QWidget *>(QStringLiteral("Picture1")), Qt::LeftButton, {},
                               randomCell());
        });
        complete([this] {
            frmEvent *dialog = shownWindow<frmEvent>();
            click(dialog->findChild<QRadioButton *>(QStringLiteral("Option1")));
            QTest::keyClicks(dialog->findChild<QWidget *>(QStringLiteral("txtMsg")),
                             QStringLiteral(" %1").arg(m_random.bounded(1000)));
            click(dialog->findChild<QPushButton *>(QStringLiteral("cmdAdd")));
        });
        m_window.activateWindow();
    }

    frmMain &m_window;
    // The states the history took on during the step under way, and the last.
    int m_recorded = 0;
    TileMap m_lastRecorded;
};

int steps(const QStringList &arguments)
{
    qputenv("XDG_STATE_HOME", QFile::encodeName(arguments.at(2)));
    frmMain window;
    Driver driver(window, arguments.at(3), arguments.at(4).toUInt(), arguments.at(5).toInt(),
                  arguments.value(6) == QStringLiteral("wait"));
    // As the program starts: the store beside the window, opened once it is shown.
    HistoryKeeper *keeper = window.keepHistoryIn(HistoryFolder());
    ShowEditor(window, EditorCommandLine());
    QObject::connect(keeper, &HistoryKeeper::opened, &driver, &Driver::start);
    return QApplication::exec();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if ((arguments.size() == 6 || arguments.size() == 7) && arguments.at(1) == QStringLiteral("steps"))
        return steps(arguments);
    std::fputs("usage: editordriver steps STATE_HOME RECORD SEED COUNT [wait]\n", stderr);
    return 2;
}
