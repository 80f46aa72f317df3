// Sets the editor up for the picture in the README: a map opened, the
// pointer resting on a cell that carries an event, and the Random Pattern
// dialog open beside the main window, with one tile type left out. Prints
// "ready" once both windows are on screen and the dialog has the focus, and
// stays until it is ended.
// scripts/screenshot.sh runs it under Xvfb and takes the picture.
//
//   tessellon_screenshot MAP.cms

#include "editor/canvas.h"
#include "editor/frmmain.h"
#include "map/mapmodel.h"
#include "tools/frmrandom.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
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

frmRandom *randomPatternDialog()
{
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<frmRandom *>(window))
            return dialog;
    return nullptr;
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
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s MAP.cms\n", argv[0]);
        return 2;
    }

    frmMain window;
    window.move(Margin, Margin);
    window.show();
    window.NewMap();
    window.LoadMap(QString::fromLocal8Bit(argv[1]));
    hover(window.findChild<Canvas *>(QStringLiteral("Picture1")), {7, 13});

    window.findChild<QAction *>(QStringLiteral("mnuRndPattern"))->trigger();
    frmRandom *dialog = randomPatternDialog();
    if (!dialog) {
        std::fprintf(stderr, "%s: the Random Pattern dialog did not open\n", argv[0]);
        return 1;
    }
    dialog->move(window.frameGeometry().right() + Margin, Margin);
    if (auto *waterIncluded = dialog->findChild<QCheckBox *>(QStringLiteral("Options6")))
        waterIncluded->click();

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
