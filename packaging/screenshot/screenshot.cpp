// Sets the editor up for the pictures in the README: a map opened, the
// pointer resting on a cell that carries an event, and a window open beside
// the main window: the Random Pattern dialog with one tile type left out, the
// event dialog for the cell under the pointer, the help window or the About
// box. Prints "ready" once both windows are on screen and the other window has
// the focus, and stays until it is ended. With --focus, a control of that
// window takes the focus, as Tab would give it; the caret does not blink, so
// that a picture of a text box shows it.
// scripts/screenshot.sh runs it under Xvfb and takes the pictures.
//
//   tessellon_screenshot [--dialog random|event|help|about] [--focus CONTROL] MAP.cms

#include "editor/canvas.h"
#include "editor/frmmain.h"
#include "widgets/look.h"
#include "editor/frmhelp.h"
#include "events/frmevent.h"
#include "map/mapmodel.h"
#include "tools/frmrandom.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCommandLineParser>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTimer>
#include <QWindow>

#include <cstdio>

namespace {

constexpr int Margin = 16;

// The pointer comes to rest on the centre of a cell, as the user's would.
void hover(Canvas *canvas, CellPosition cell)
{
    const QPointF at = Canvas::cellCentre(cell);
    QMouseEvent move(QEvent::MouseMove, at, canvas->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &move);
}

template <class Dialog>
Dialog *openDialog()
{
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<Dialog *>(window))
            return dialog;
    return nullptr;
}

// The Random Pattern dialog, with water left out.
QWidget *showRandomPattern(frmMain &window)
{
    window.findChild<QAction *>(QStringLiteral("mnuRndPattern"))->trigger();
    frmRandom *dialog = openDialog<frmRandom>();
    if (dialog) {
        if (auto *waterIncluded = dialog->findChild<QCheckBox *>(QStringLiteral("Options6")))
            waterIncluded->click();
    }
    return dialog;
}

// The event dialog for the cell under the pointer, as a double-click opens it
// (without the paint of its first click).
QWidget *showEventDialog(frmMain &window, CellPosition cell)
{
    window.OpenEventDialog(GetTile(cell.column, cell.row));
    return openDialog<frmEvent>();
}

// The help window, as Help > Help opens it.
QWidget *showHelp(frmMain &window)
{
    window.findChild<QAction *>(QStringLiteral("mnuHlp"))->trigger();
    return openDialog<frmHelp>();
}

bool exposed(const QWidget *window)
{
    return window->windowHandle() && window->windowHandle()->isExposed();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tessellon"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.tessellon"));
    SetUpLook();
    QApplication::setCursorFlashTime(0);

    QCommandLineParser parser;
    parser.addHelpOption();
    const QStringList dialogs{QStringLiteral("random"), QStringLiteral("event"), QStringLiteral("help"),
                              QStringLiteral("about")};
    const QCommandLineOption dialogOption(
        QStringLiteral("dialog"),
        QStringLiteral("The window beside the main window: %1.").arg(dialogs.join(QStringLiteral(", "))),
        QStringLiteral("dialog"), QStringLiteral("random"));
    const QCommandLineOption focusOption(QStringLiteral("focus"),
                                         QStringLiteral("The object name of the control that takes the focus."),
                                         QStringLiteral("control"));
    parser.addOptions({dialogOption, focusOption});
    parser.addPositionalArgument(QStringLiteral("map"), QStringLiteral("The map file to open."));
    parser.process(app);
    const QString which = parser.value(dialogOption);
    if (parser.positionalArguments().size() != 1 || !dialogs.contains(which))
        parser.showHelp(2);

    constexpr CellPosition cell{7, 13};
    frmMain window;
    window.move(Margin, Margin);
    window.show();
    window.NewMap();
    window.LoadMap(parser.positionalArguments().constFirst());
    hover(window.findChild<Canvas *>(QStringLiteral("Picture1")), cell);

    // The About box is modal: it opens once the event loop runs, and is
    // looked for then.
    QWidget *dialog = nullptr;
    if (which == QLatin1String("about"))
        QTimer::singleShot(0, window.findChild<QAction *>(QStringLiteral("mnuAbout")), &QAction::trigger);
    else if (which == QLatin1String("event"))
        dialog = showEventDialog(window, cell);
    else if (which == QLatin1String("help"))
        dialog = showHelp(window);
    else
        dialog = showRandomPattern(window);
    if (!dialog && which != QLatin1String("about")) {
        std::fprintf(stderr, "%s: the %s dialog did not open\n", argv[0], qPrintable(which));
        return 1;
    }
    if (dialog)
        dialog->move(window.frameGeometry().right() + Margin, Margin);

    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!dialog)
            dialog = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // The dialog, opened last, has the focus, as it would on a desktop.
        if (!dialog || !exposed(&window) || !exposed(dialog) || QApplication::activeWindow() != dialog)
            return;
        poll.stop();
        if (parser.isSet(focusOption)) {
            QWidget *control = dialog->findChild<QWidget *>(parser.value(focusOption));
            if (!control) {
                std::fprintf(stderr, "%s: the window has no control %s\n", argv[0],
                             qPrintable(parser.value(focusOption)));
                QCoreApplication::exit(1);
                return;
            }
            control->setFocus(Qt::TabFocusReason);
        }
        // One last paint of each whole window, whatever parts of it were
        // painted alone while the map was loading.
        window.repaint();
        dialog->repaint();
        std::printf("ready\n");
        std::fflush(stdout);
    });
    poll.start(50);
    return app.exec();
}
