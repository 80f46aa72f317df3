// Long texts: the event dialog opened on a message without line breaks, and a
// map whose name is a megabyte. The cost must grow no faster than the text.

#include "benchpair.h"
#include "editorfixture.h"

#include "editor/frmmain.h"
#include "events/frmevent.h"
#include "map/mapwrite.h"
#include "map/currentmap.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QPlainTextEdit>
#include <QStringDecoder>
#include <QTemporaryDir>

namespace {

// One run of characters with no place to break a line: the worst case for wrapping.
QString unbroken(qsizetype length)
{
    QString text(length, Qt::Uninitialized);
    for (qsizetype k = 0; k < length; ++k)
        text[k] = QChar(char16_t(u'a' + k % 26));
    return text;
}

frmEvent *shownDialog()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<frmEvent *>(widget); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

// Opens the dialog on a cell whose message is length characters, until it is
// painted; the dialog is then closed again, outside the measurement.
template <qsizetype length>
void openEventDialog(benchmark::State &state)
{
    frmMain &window = editor();
    SetCellEvent(0, QStringLiteral("MSG=") + unbroken(length));
    for (auto _ : state) {
        window.OpenEventDialog(0);
        frmEvent *dialog = shownDialog();
        if (!dialog || dialog->grab().isNull()) {
            state.SkipWithError("the dialog did not open");
            break;
        }
        state.PauseTiming();
        dialog->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}

// Opens the dialog on a message of a megabyte, outside the measurement, then
// gives its box the focus as a click does, until it is painted.
void focusMegabyteMessage(benchmark::State &state)
{
    frmMain &window = editor();
    SetCellEvent(0, QStringLiteral("MSG=") + unbroken(1'000'000));
    for (auto _ : state) {
        state.PauseTiming();
        window.OpenEventDialog(0);
        frmEvent *dialog = shownDialog();
        auto *box = dialog ? dialog->findChild<QPlainTextEdit *>(QStringLiteral("txtMsg")) : nullptr;
        if (!box || dialog->grab().isNull()) {
            state.SkipWithError("the dialog did not open");
            break;
        }
        state.ResumeTiming();
        QFocusEvent focusIn(QEvent::FocusIn, Qt::MouseFocusReason);
        QApplication::sendEvent(box, &focusIn);
        if (box->grab().isNull())
            state.SkipWithError("the box was not painted");
        state.PauseTiming();
        dialog->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}

// The same text in a bare text box of the message box's size, wrapped as the
// dialog wraps a run this long: lines broken anywhere.
template <qsizetype length>
void bareTextBox(benchmark::State &state)
{
    const QString text = unbroken(length);
    for (auto _ : state) {
        QPlainTextEdit box;
        box.setWordWrapMode(QTextOption::WrapAnywhere);
        box.resize(89, 49);
        box.setPlainText(text);
        box.show();
        if (box.grab().isNull())
            state.SkipWithError("the box was not painted");
    }
}

const QTemporaryDir &workDir()
{
    static const QTemporaryDir dir(QDir::currentPath() + QStringLiteral("/bench-XXXXXX"));
    return dir;
}

// A map whose name is a megabyte, written once by the editor.
QString longNamePath()
{
    static const QString path = [] {
        const QString file = workDir().filePath(QStringLiteral("long-name.cms"));
        TileMap map;
        map.name = unbroken(1'000'000);
        if (!WriteMapFile(file, map).ok())
            qFatal("cannot write the benchmark map");
        return file;
    }();
    return path;
}

// Open Map on that file: reset, read, draw, and the title and name label painted.
void loadLongName(benchmark::State &state)
{
    const QString path = longNamePath();
    frmMain &window = editor();
    for (auto _ : state) {
        window.NewMap();
        window.LoadMap(path);
        if (window.grab().isNull())
            state.SkipWithError("the window was not painted");
    }
}

// Reading the file's bytes and decoding them, the least that getting the name takes.
void readAndDecode(benchmark::State &state)
{
    const QString path = longNamePath();
    for (auto _ : state) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(QStringDecoder("windows-1252").decode(file.readAll()));
    }
}

} // namespace

QList<BenchPair> textBenchmarks()
{
    const QString box = QStringLiteral("the same text in a bare QPlainTextEdit of the box's size, lines broken anywhere, shown and painted");
    return {
        {QStringLiteral("event dialog opening, 1 KB message without line breaks"), box, openEventDialog<1'000>,
         bareTextBox<1'000>},
        {QStringLiteral("event dialog opening, 100 KB message without line breaks"), box, openEventDialog<100'000>,
         bareTextBox<100'000>},
        {QStringLiteral("event dialog opening, 1 MB message without line breaks"), box, openEventDialog<1'000'000>,
         bareTextBox<1'000'000>},
        {QStringLiteral("event dialog, click into a 1 MB message (the box joins its pieces)"), box,
         focusMegabyteMessage, bareTextBox<1'000'000>},
        {QStringLiteral("LoadMap, map whose name is 1 MB (window painted)"),
         QStringLiteral("read the same bytes and decode them"), loadLongName, readAndDecode},
    };
}
