// Sets the editor up for the pictures in the README: a map opened, the
// pointer resting on a cell that carries an event, and a dialog open beside
// the main window: the Random Pattern dialog with one tile type left out, or
// the event dialog for the cell under the pointer. Prints "ready" once both
// windows are on screen and the dialog has the focus, and stays until it is
// ended.
// scripts/screenshot.sh runs it under Xvfb and takes the pictures.
//
//   tessellon_screenshot [--dialog random|event] MAP.cms

#include "editor/canvas.h"
#include "editor/frmmain.h"
#include "widgets/look.h"
#include "events/frmevent.h"
#include "map/mapmodel.h"
#include "tools/frmrandom.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCommandLineParser>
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

    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption dialogOption(QStringLiteral("dialog"),
                                          QStringLiteral("The dialog beside the main window: random or event."),
                                          QStringLiteral("dialog"), QStringLiteral("random"));
    parser.addOption(dialogOption);
    parser.addPositionalArgument(QStringLiteral("map"), QStringLiteral("The map file to open."));
    parser.process(app);
    const QString which = parser.value(dialogOption);
    if (parser.positionalArguments().size() != 1 || (which != QLatin1String("random") && which != QLatin1String("event")))
        parser.showHelp(2);

    constexpr CellPosition cell{7, 13};
    frmMain window;
    window.move(Margin, Margin);
    window.show();
    window.NewMap();
    window.LoadMap(parser.positionalArguments().constFirst());
    hover(window.findChild<Canvas *>(QStringLiteral("Picture1")), cell);

    QWidget *dialog = which == QLatin1String("event") ? showEventDialog(window, cell) : showRandomPattern(window);
    if (!dialog) {
        std::fprintf(stderr, "%s: the %s dialog did not open\n", argv[0], qPrintable(which));
        return 1;
    }
    dialog->move(window.frameGeometry().right() + Margin, Margin);

    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // The dialog, opened last, has the focus, as it would on a desktop.
        if (!exposed(&window) || !exposed(dialog) || QApplication::activeWindow() != dialog)
            return;
        poll.stop();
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
