// Opens arbitrary bytes as a map in the real main window on the offscreen
// platform, the way Main > Open Map does, and uses what was loaded:
//
// - the window, its title and status strip are painted; a file the reader
//   cannot take must bring up the designed error box, which is painted too;
// - the pointer hovers cells, so the status strip shows them;
// - the event dialog opens on cells that carry an event, its box takes the
//   focus and must then hold the text's paragraphs, and Add Event is pressed
//   without an edit: the cell must keep its text;
// - the map is saved and opened again, and must come back unchanged, except
//   for the line breaks that the writer drops from texts.
//
// Any difference aborts with what differed.

#include "mapstate.h"

#include "editor/canvas.h"
#include "editor/frmmain.h"
#include "editor/mapmessages.h"
#include "editor/windowtitle.h"
#include "events/frmevent.h"
#include "map/currentmap.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTimer>
#include <QWindow>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

// Cells whose events go through the dialog per input; more would slow the run
// without reaching other code.
constexpr int DialogRoundsPerInput = 4;

QString prefixOf(EventForm kind)
{
    switch (kind) {
    case EventForm::Message: return QStringLiteral("MSG=");
    case EventForm::Warp: return QStringLiteral("WARP=");
    case EventForm::Damage: return QStringLiteral("DAMAGE=");
    default: return {};
    }
}

const char *boxOf(EventForm kind)
{
    switch (kind) {
    case EventForm::Message: return "txtMsg";
    case EventForm::Warp: return "txtWarp";
    default: return "txtDamage";
    }
}

struct Fixture
{
    QApplication *app = nullptr;
    frmMain *window = nullptr;
    QTemporaryDir *dir = nullptr;
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

QWidget *child(QWidget *parent, const char *name)
{
    QWidget *found = parent->findChild<QWidget *>(QLatin1String(name));
    if (!found)
        fail(name);
    return found;
}

// Paints the whole window into an image, as the screen would.
void paint(QWidget *widget)
{
    if (widget->grab().isNull())
        fail("a window could not be painted");
}

// The text of the modal box that LoadMap or SaveMap showed, or an empty text.
// The box is painted and closed from inside its own event loop.
QString runWithBoxWatch(const std::function<void()> &action)
{
    QString shown;
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        paint(box);
        shown = box->text();
        if (box->textFormat() != Qt::PlainText)
            fail("a message box reads its text as rich text");
        box->done(QMessageBox::Ok);
    });
    watch.start();
    action();
    watch.stop();
    return shown;
}

void hover(QWidget *canvas, int cell)
{
    const QPointF at = Canvas::cellCentre(TilePosition(qint16(cell)));
    QMouseEvent move(QEvent::MouseMove, at, canvas->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &move);
}

frmEvent *shownEventDialog()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<frmEvent *>(widget); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

// The box takes the focus, as a click into it gives it, and must then hold
// each paragraph of the text in a block of its own.
void focusBox(QWidget *dialog, EventForm kind, const QString &payload, int i)
{
    auto *box = qobject_cast<QPlainTextEdit *>(child(dialog, boxOf(kind)));
    QFocusEvent focusIn(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(box, &focusIn);
    QString held;
    for (QTextBlock block = box->document()->firstBlock(); block.isValid(); block = block.next())
        held += (block == box->document()->firstBlock() ? QString() : QStringLiteral("\n")) + block.text();
    QString paragraphs = payload;
    paragraphs.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    if (held != paragraphs)
        fail("the focused box does not hold the text's paragraphs", i);
}

// Opens the dialog on cell i, focuses its box and presses Add Event without an edit.
void passThroughDialog(frmMain &window, int i)
{
    const QString before = Map[i].Event;
    const EventForm kind = EventKind(before);
    window.OpenEventDialog(qint16(i));
    frmEvent *dialog = shownEventDialog();
    if (kind == EventForm::Unrecognised) {
        if (dialog)
            fail("the dialog opened on an unrecognised text", i);
        return;
    }
    if (!dialog)
        fail("the dialog did not open", i);
    paint(dialog);
    focusBox(dialog, kind, EventPayload(before), i);
    qobject_cast<QPushButton *>(child(dialog, "cmdAdd"))->click();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (Map[i].Event != prefixOf(kind) + EventPayload(before))
        fail("Add Event without an edit changed the text", i);
}

void checkShownName(frmMain &window)
{
    if (window.windowHandle()->title() != MapWindowTitle(MapName))
        fail("the title does not show the name");
    auto *name = qobject_cast<QLabel *>(child(&window, "lblName"));
    if (name->text() != QStringLiteral("Name: ") + MapName || name->textFormat() != Qt::PlainText)
        fail("the name label does not show the name as plain text");
}

void writeInput(const QString &path, const uint8_t *data, size_t size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
        std::abort();
}

// Main > Open Map with the file chosen: the map is reset, then read.
QString openMap(frmMain &window, const QString &path)
{
    window.NewMap();
    return runWithBoxWatch([&] { window.LoadMap(path); });
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The offscreen platform warns on every tool window it raises; only fatal messages matter here.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
        if (type == QtFatalMsg)
            std::fprintf(stderr, "%s\n", qPrintable(message));
    });
    Fixture &f = fixture();
    f.app = new QApplication(*argc, *argv);
    f.window = new frmMain;
    f.window->show();
    QApplication::processEvents();
    f.dir = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/fuzz_window-XXXXXX"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fixture &f = fixture();
    frmMain &window = *f.window;
    const QString input = f.dir->filePath(QStringLiteral("input.cms"));
    const QString output = f.dir->filePath(QStringLiteral("output.cms"));
    writeInput(input, data, size);

    const QString error = openMap(window, input);
    paint(&window);
    if (!error.isEmpty()) {
        if (!error.startsWith(UnsupportedFileMessage))
            fail("a failed load did not show the designed message");
        return 0;
    }
    checkShownName(window);

    QWidget *canvas = child(&window, "Picture1");
    int rounds = 0;
    for (int i = 0; i < CellCount; ++i) {
        if (Map[i].Event.isEmpty() || rounds == DialogRoundsPerInput)
            continue;
        hover(canvas, i);
        paint(&window);
        passThroughDialog(window, i);
        ++rounds;
    }
    hover(canvas, 0);
    hover(canvas, CellCount - 1);
    paint(&window);

    const TileMap loaded = CurrentMap();
    bool written = false;
    runWithBoxWatch([&] { written = window.SaveMap(output); });
    if (!written)
        fail("a map that was read cannot be saved");
    if (!openMap(window, output).isEmpty())
        fail("a saved map cannot be read");
    compare(saved(loaded), CurrentMap());
    checkShownName(window);
    return 0;
}
