/*
 * Drives the editor's main window through its menu commands, mouse and keys, and checks the map,
 * the picture, the labels and the message boxes that follow. Each test builds its own frmMain, but
 * Map and MapName are global, so a test that needs certain cells or a certain name sets them after
 * the window is built. FakeDialogs answers the name prompt and the file dialogs from its replies,
 * which must be filled before the command that asks is triggered. Message boxes are awaited by
 * helpers that are set up before the box can open.
 */
#include "editor/canvas.h"
#include "editor/frmhelp.h"
#include "editor/frmmain.h"
#include "editor/mapmessages.h"
#include "events/frmevent.h"
#include "history/undohistory.h"
#include "map/mapsize.h"
#include "map/currentmap.h"
#include "map/mapstep.h"
#include "render/tiles.h"
#include "dialogchecks.h"
#include "testsupport.h"

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

namespace {

// Finds a command by its object name, not its menu text. The result is null when no such action
// exists, and the tests trigger it unchecked, so the names must match those set in the window.
QAction *action(frmMain &window, const char *name)
{
    return window.findChild<QAction *>(QLatin1String(name));
}

// The label must exist, as the pointer is used without a check.
QString label(const frmMain &window, const char *name)
{
    return window.findChild<QLabel *>(QLatin1String(name))->text();
}

// What an empty cell looks like after a load: white to its edges, with no grid line. QImage's
// comparison takes the pixel format into account, so the format has to match that of the cell it
// is compared with.
QImage whiteCell()
{
    QImage white(CellSize, CellSize, QImage::Format_RGB32);
    white.fill(Qt::white);
    return white;
}

// Runs the event loop until the program quits, failing instead of hanging.
int runUntilQuit()
{
    // The timer can only fire while exec() runs its event loop. It then ends the loop itself, so a
    // program that never quits costs ten seconds and not the whole test run.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    bool timedOut = false;
    QObject::connect(&watchdog, &QTimer::timeout, [&timedOut] {
        timedOut = true;
        QCoreApplication::exit(1);
    });
    watchdog.start(10000);
    const int code = QApplication::exec();
    // The flag keeps a timeout apart from a program that itself exits with code 1. Callers expect
    // 0, so -1 fails their check.
    return timedOut ? -1 : code;
}

} // namespace

// The temporary folder belongs to the test object, so files written by one test or row are still
// there for the next. Tests therefore use file names of their own, compare listings before and
// after, or remove what an earlier row left.
class tst_Menus : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    // Qt Test calls this before every test and every data row. The name outlives the window, and
    // the file sizes worked out below count on an empty one.
    void init() { SetMapName({}); }

    // Each row gives a menu's place in the bar, its title and its items from top to bottom, with
    // "-" standing for a separator.
    void menuBarHoldsTheCommandsInOrder_data()
    {
        QTest::addColumn<int>("menu");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("items");
        const QString separator = QStringLiteral("-");
        QTest::newRow("Main") << 0 << "Main"
                              << QStringList{QStringLiteral("New Map"), separator, QStringLiteral("Open Map"),
                                             QStringLiteral("Save Map"), separator, QStringLiteral("Exit")};
        QTest::newRow("Edit") << 1 << "Edit"
                              << QStringList{QStringLiteral("Random Pattern"), QStringLiteral("Advanced Properties"),
                                             QStringLiteral("Set Name"), QStringLiteral("Add Event")};
        QTest::newRow("Help") << 2 << "Help" << QStringList{QStringLiteral("Help"), separator, QStringLiteral("About")};
    }
    void menuBarHoldsTheCommandsInOrder()
    {
        QFETCH(int, menu);
        QFETCH(QString, title);
        QFETCH(QStringList, items);
        frmMain window;
        const QList<QAction *> menus = window.menuBar()->actions();
        // Checked before the index is used, since a shorter list would be read past its end.
        QCOMPARE(menus.size(), 3);
        QCOMPARE(menus[menu]->text(), title);

        QStringList found;
        // Separators are actions too, so they take part in the order and go through the same
        // checks as the commands.
        for (QAction *item : menus[menu]->menu()->actions()) {
            found << (item->isSeparator() ? QStringLiteral("-") : item->text());
            QVERIFY(item->shortcut().isEmpty());
            QVERIFY(item->isEnabled() && item->isVisible() && !item->isCheckable());
        }
        QCOMPARE(found, items);
    }

    void startsWithTheProductTitleAndIcon()
    {
        frmMain window;
        QCOMPARE(window.windowTitle(), QStringLiteral("Tessellon by the Tessellon developers"));
        // QIcon gives a smaller or empty pixmap when it has no picture of the size asked for, so
        // the size shows that an icon is really there.
        QCOMPARE(window.windowIcon().pixmap(32, 32).size(), QSize(32, 32));
    }

    // Paint, add an event of each kind, save, start a new map and open the file again.
    void savedMapOpensAsItWas()
    {
        FakeDialogs dialogs;
        frmMain window;
        window.show();
        // The mouse events below go to the canvas directly, but the window should be on screen
        // before they are sent.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *canvas = window.findChild<Canvas *>(QStringLiteral("Picture1"));
        window.SelectTile(3);
        // The strokes are sent as a user makes them: a move without a button, the press, a move
        // with the button held, then the release.
        sendMouse(canvas, QEvent::MouseMove, {30, 30}, Qt::NoButton, {});
        sendMouse(canvas, QEvent::MouseButtonPress, {30, 30}, Qt::LeftButton, Qt::LeftButton);
        sendMouse(canvas, QEvent::MouseMove, {100, 30}, Qt::NoButton, Qt::LeftButton);
        sendMouse(canvas, QEvent::MouseButtonRelease, {100, 30}, Qt::LeftButton, {});
        for (const char *kind : {"Option1", "Option2", "Option3"}) {
            // The seventh character of the option's name is its digit, so x is 30, 53 and 76.
            // These points lie in neighbouring cells, 19, 20 and 21, whose events are checked at
            // the end.
            const QPoint at(30 + 23 * (kind[6] - '1'), 30);
            sendMouse(canvas, QEvent::MouseMove, at, Qt::NoButton, {});
            sendMouse(canvas, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
            sendMouse(canvas, QEvent::MouseButtonRelease, at, Qt::LeftButton, {});
            // A double click reaches a widget as press, release, double click, release, so the
            // single click before it is sent as well.
            sendMouse(canvas, QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
            sendMouse(canvas, QEvent::MouseButtonRelease, at, Qt::LeftButton, {});
            // value(0) gives null for an empty list, so a dialog that did not open fails the next
            // check instead of crashing.
            frmEvent *dialog = openToolWindows<frmEvent>().value(0);
            QVERIFY(dialog);
            QTest::mouseClick(dialog->findChild<QAbstractButton *>(QLatin1String(kind)), Qt::LeftButton);
            QTest::mouseClick(dialog->findChild<QAbstractButton *>(QStringLiteral("cmdAdd")), Qt::LeftButton);
            // The dialog may take a turn of the event loop to go away. Without the wait, the next
            // round could find this one again instead of its own.
            QTRY_VERIFY(openToolWindows<frmEvent>().isEmpty());
        }
        // In memory the event still ends in a line break. The file keeps one cell to a line, so
        // the break is gone after loading, which the comparison below allows for.
        QCOMPARE(Map[20].Event, QStringLiteral("WARP=[Script goes here]\r\n"));
        const QString file = m_dir.filePath(QStringLiteral("round.cms"));
        // Used up in the order of the commands: the name prompt takes the first, Save the second
        // and Open the third. New Map asks nothing.
        dialogs.replies = {QStringLiteral("Meadow"), file, file};

        action(window, "mnuSetName")->trigger();
        action(window, "mnuSave")->trigger();
        // A copy, because New Map and Open Map both overwrite Map before the comparison.
        const auto saved = Map;
        const QImage savedCell = cellPixels(CanvasImage(window), 19);
        action(window, "mnuNew")->trigger();
        // Shows that New Map really emptied the cell, so that what is found later can only come
        // from the file.
        QCOMPARE(Map[19].FXType, EmptyTile);
        action(window, "mnuOpen")->trigger();

        // One picture serves for every filled cell because tile 3 is the only tile painted.
        for (int i = 0; i < CellCount; ++i) {
            QCOMPARE(Map[i].FXType, saved[i].FXType);
            QCOMPARE(Map[i].Walkable, saved[i].Walkable);
            QCOMPARE(Map[i].Layer, saved[i].Layer);
            QCOMPARE(Map[i].Event, QString(saved[i].Event).remove(QStringLiteral("\r\n")));
            // Loaded cells cover their grid lines, empty ones too.
            QCOMPARE(cellPixels(CanvasImage(window), i), saved[i].FXType == EmptyTile ? whiteCell() : savedCell);
        }
        QCOMPARE(savedCell, TilePicture(3));
        QCOMPARE(Map[19].Event, QStringLiteral("MSG=[Message goes here]"));
        QCOMPARE(Map[20].Event, QStringLiteral("WARP=[Script goes here]"));
        QCOMPARE(Map[21].Event, QStringLiteral("DAMAGE=[Amount of damage goes here]"));
        QCOMPARE(window.windowTitle(), QStringLiteral("Tessellon - Meadow"));
        QCOMPARE(label(window, "lblName"), QStringLiteral("Name: Meadow"));
        // Two entries, one from Save and one from Open. The name prompt leaves no filter behind.
        QCOMPARE(dialogs.filters, QStringList(2, QStringLiteral("Supported types (*.cms)")));
        // The dialog offers the file name last chosen, in either command.
        QCOMPARE(dialogs.offeredNames, (QStringList{QString(), file}));
    }

    void cancelledDialogsChangeNothing_data()
    {
        QTest::addColumn<QString>("command");
        // No replies are set in this test, which is how FakeDialogs stands for a user who cancels.
        QTest::newRow("open") << "mnuOpen";
        QTest::newRow("save") << "mnuSave";
    }
    void cancelledDialogsChangeNothing()
    {
        QFETCH(QString, command);
        FakeDialogs dialogs;
        frmMain window;
        // The cell, the picture and the name all get values that differ from a new map's, so a
        // command that cleared any of them would be noticed.
        window.DrawTile(0, 0, 1);
        PutCell(0, {1, 1, 4, QStringLiteral("MSG=x")});
        SetMapName(QStringLiteral("Kept"));
        const QImage image = CanvasImage(window);
        const QStringList before = QDir(m_dir.path()).entryList(QDir::Files);

        action(window, command.toLatin1())->trigger();

        // Proves that the command got as far as its file dialog, without which the unchanged state
        // below would mean little.
        QCOMPARE(dialogs.filters.size(), 1);
        QCOMPARE(Map[0].FXType, qint16(1));
        QCOMPARE(Map[0].Event, QStringLiteral("MSG=x"));
        QCOMPARE(MapName, QStringLiteral("Kept"));
        QCOMPARE(CanvasImage(window), image);
        QCOMPARE(window.windowTitle(), QStringLiteral("Tessellon by the Tessellon developers"));
        // The folder may hold files from other tests, so the listing is compared with the one
        // taken before and not with an empty list.
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), before);
    }

    void aFileFailingAtCell40KeepsWhatWasRead()
    {
        FakeDialogs dialogs;
        QByteArray content = "Broken\r\n";
        for (int i = 0; i < 40; ++i)
            content += "2:1:3\r\n";
        content += "5:0\r\n";
        const QString file = m_dir.filePath(QStringLiteral("broken.cms"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(content);
        out.close();
        frmMain window;
        dialogs.replies = {file};

        const MessageBoxSeen seen = verifyErrorBoxShownBy([&] { action(window, "mnuOpen")->trigger(); });
        // A check that fails inside a helper returns only from the helper. The test has to stop
        // itself, or it would go on with a box that never came.
        if (QTest::currentTestFailed())
            return;
        // A short line adds no reason, so the box holds the fixed message alone.
        QCOMPARE(seen.text, UnsupportedFileMessage);
        for (int i = 0; i < CellCount; ++i)
            QCOMPARE(Map[i].FXType, i < 40 ? qint16(2) : EmptyTile);
        QCOMPARE(cellPixels(CanvasImage(window), 39), TilePicture(2));
        QCOMPARE(CanvasImage(window).pixel(CellRect(TilePosition(40)).topLeft()), qRgb(0, 0, 0)); // cell 40 still has its grid
        // The name was read before the failure and stays in MapName, while the title and the label
        // still show what they did before. They follow only an open that succeeds.
        QCOMPARE(MapName, QStringLiteral("Broken"));
        QCOMPARE(window.windowTitle(), QStringLiteral("Tessellon by the Tessellon developers"));
        QCOMPARE(label(window, "lblName"), QStringLiteral("Name: Noname"));
    }

    void aFailedSaveIsShownAndChangesNothing_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("event");
        // The reasons are the system's or the program's own words and must match in full, as the
        // test puts them after the path.
        QTest::newRow("folder missing") << "missing/map.cms" << "No such file or directory" << QString();
        QTest::newRow("pipe") << "pipe.cms" << "This is not a plain file." << QString();
        // The unnamed map takes 2018 bytes; cell 7's event adds its comma and itself.
        QTest::newRow("a byte past the bound")
            << "large.cms"
            << "The map would take 8388609 bytes as a file, more than the 8 MiB (8388608 bytes) that a map file may "
               "take. Shorten its events or its name."
            << QString(LargestMapFile - 2018, u'x');
    }
    void aFailedSaveIsShownAndChangesNothing()
    {
        QFETCH(QString, target);
        QFETCH(QString, reason);
        QFETCH(QString, event);
        FakeDialogs dialogs;
        frmMain window;
        PutCell(5, {1, 0, 2, QString()});
        PutCell(7, {0, EmptyTile, 1, event});
        const QString file = m_dir.filePath(target);
        // The folder is kept between rows and mkfifo fails if the name is taken, so the pipe of
        // the row before has to go first.
        QFile::remove(m_dir.filePath(QStringLiteral("pipe.cms")));
        QCOMPARE(mkfifo(QFile::encodeName(m_dir.filePath(QStringLiteral("pipe.cms"))).constData(), 0600), 0);
        // For the large row the sum is 2018 bytes for the bare map, 1 for the comma and 8388608 -
        // 2018 for the event: 8388609, one more than allowed. Cell 5's values are single digits
        // like those they replace and add nothing.
        dialogs.replies = {file};

        const MessageBoxSeen seen = verifyErrorBoxShownBy([&] { action(window, "mnuSave")->trigger(); });
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(seen.text, QStringLiteral("The map could not be saved to %1.\n%2").arg(file, reason));
        QCOMPARE(Map[5].FXType, qint16(0));
        // True for each row: the missing folder is not created, the pipe is still no plain file,
        // and the large map leaves no file behind.
        QVERIFY(!QFileInfo(file).isFile());
    }

    // A map past the bound is refused whole, and a failed open is undone as
    // any step: the map before it comes back.
    void aFailedOpenIsUndoneAsAnyStep_data()
    {
        QTest::addColumn<QByteArray>("failingLine");
        QTest::addColumn<int>("cellsKept");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("why");
        QTest::newRow("a file past the bound loads nothing")
            << "2:1:3," + QByteArray(LargestMapFile, 'e') + "\r\n" << 0 << "Before"
            << "\nThe first 289 lines of the file are longer than 8 MiB, far more than a map holds.";
        QTest::newRow("a short line keeps the cells before it") << QByteArray("5:0\r\n") << 40 << "Broken" << "";
    }
    void aFailedOpenIsUndoneAsAnyStep()
    {
        QFETCH(QByteArray, failingLine);
        QFETCH(int, cellsKept);
        QFETCH(QString, name);
        QFETCH(QString, why);
        FakeDialogs dialogs;
        frmMain window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        TileMap before;
        before.name = QStringLiteral("Before");
        // No cell here equals an empty one or one from the file, so each of the three states can
        // be told apart.
        before.cells.fill({0, 1, 4, QStringLiteral("MSG=before")});
        {
            // The block ends this step before Open runs, so the single undo below has only the
            // failed open to take back.
            const MapStep step;
            ReplaceMap(before);
        }
        window.ShowWholeMap();
        // Taken once the whole map has been drawn, as the picture after the undo must equal it.
        const QImage shownBefore = CanvasImage(window);
        QFile file(m_dir.filePath(QStringLiteral("failing.cms")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Forty placeholder characters, each replaced by a cell line, give forty lines without a
        // loop.
        file.write("Broken\r\n" + QByteArray(40, '!').replace("!", "2:1:3\r\n") + failingLine);
        file.close();
        dialogs.replies = {file.fileName()};

        const MessageBoxSeen seen = verifyErrorBoxShownBy([&] { action(window, "mnuOpen")->trigger(); });
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(seen.text, UnsupportedFileMessage + why);
        // A file line starts with the tile type, while MapCell has it second, so "2:1:3" becomes
        // {1, 2, 3}. Cells from cellsKept on are empty, not those of the map before.
        for (int i = 0; i < CellCount; ++i)
            QCOMPARE(Map[i], (i < cellsKept ? MapCell{1, 2, 3, QString()} : MapCell()));
        QCOMPARE(MapName, name);

        window.activateWindow();
        // Qt matches a shortcut only in the active window, and the message box has just taken that
        // place.
        QTRY_VERIFY(window.isActiveWindow());
        QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(CurrentMap() == before);
        QCOMPARE(CanvasImage(window), shownBefore);
    }

    // Add Event refuses an event that would take the map's file past the
    // bound: the dialog stays open with the text as typed, and says why.
    void anEventPastTheBoundIsRefused_data()
    {
        // The room is the number of bytes left in the file before Add Event is used.
        QTest::addColumn<qint64>("room");
        QTest::addColumn<bool>("added");
        // ",MSG=Hello" takes ten bytes.
        QTest::newRow("exactly the room left") << qint64(10) << true;
        QTest::newRow("a byte more than the room") << qint64(9) << false;
    }
    void anEventPastTheBoundIsRefused()
    {
        QFETCH(qint64, room);
        QFETCH(bool, added);
        frmMain window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The bare map's 2018 bytes, a comma and this event add up to LargestMapFile - room. With
        // room 10 the new event brings the file to exactly 8388608 bytes, which is allowed; with
        // room 9 it comes to 8388609.
        PutCell(0, {0, EmptyTile, 1, QString(LargestMapFile - 2018 - 1 - room, u'x')});
        // Read after the cell is set, so that only a step made by the dialog can change it.
        const qint64 stepBefore = window.undoHistory().currentKey();
        window.OpenEventDialog(3);
        frmEvent *dialog = openToolWindows<frmEvent>().value(0);
        QVERIFY(dialog);
        auto *box = dialog->findChild<QPlainTextEdit *>(QStringLiteral("txtMsg"));
        QTest::mouseClick(box->viewport(), Qt::LeftButton);
        // Selects the text the box starts with, so that typing replaces it. Left in place, it
        // would add to the event's length and upset the sum.
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, QStringLiteral("Hello"));
        auto *add = dialog->findChild<QAbstractButton *>(QStringLiteral("cmdAdd"));

        if (added) {
            QTest::mouseClick(add, Qt::LeftButton);
            QCOMPARE(Map[3].Event, QStringLiteral("MSG=Hello"));
            QCOMPARE(window.undoHistory().currentKey(), stepBefore + 1);
            QTRY_VERIFY(openToolWindows<frmEvent>().isEmpty());
            return;
        }
        // The click is passed in as a function because the box it raises blocks until it is
        // answered.
        const MessageBoxSeen seen = verifyErrorBoxShownBy([&] { QTest::mouseClick(add, Qt::LeftButton); });
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(seen.text, QStringLiteral("The event was not added.\nThe map would take 8388609 bytes as a file, more "
                                           "than the 8 MiB (8388608 bytes) that a map file may take. Shorten its "
                                           "events or its name."));
        QCOMPARE(Map[3].Event, QString());
        // A refused event must not leave an empty step in the undo history.
        QCOMPARE(window.undoHistory().currentKey(), stepBefore);
        QVERIFY(dialog->isVisible());
        QCOMPARE(box->toPlainText(), QStringLiteral("Hello"));
    }

    // Set Name refuses a name that would take the map's file past the bound;
    // the name stays as it was.
    void aNamePastTheBoundIsRefused_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("name");
        // Both names are set against "Earlier", which has seven characters: "Castle!" has seven as
        // well, "Castle!!" eight.
        QTest::newRow("as long as the name before") << "Castle!" << "Castle!";
        QTest::newRow("a byte longer") << "Castle!!" << "Earlier";
    }
    void aNamePastTheBoundIsRefused()
    {
        QFETCH(QString, answer);
        QFETCH(QString, name);
        FakeDialogs dialogs;
        dialogs.replies = {answer};
        frmMain window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        SetMapName(QStringLiteral("Earlier"));
        // 2018 bytes, 7 for the name, 1 for the comma and this event make exactly 8388608, so
        // there is no room for even one more byte.
        PutCell(0, {0, EmptyTile, 1, QString(LargestMapFile - 2018 - 7 - 1, u'x')});
        const qint64 stepBefore = window.undoHistory().currentKey();
        const QString labelBefore = label(window, "lblName");

        const auto setName = [&] { action(window, "mnuSetName")->trigger(); };
        // The expected name equals the answer only in the row where the name is accepted, so this
        // tells the two outcomes apart.
        if (name == answer) {
            setName();
            QCOMPARE(window.undoHistory().currentKey(), stepBefore + 1);
        } else {
            const MessageBoxSeen seen = verifyErrorBoxShownBy(setName);
            if (QTest::currentTestFailed())
                return;
            QCOMPARE(seen.text, QStringLiteral("The name was not set.\nThe map would take 8388609 bytes as a file, "
                                               "more than the 8 MiB (8388608 bytes) that a map file may take. "
                                               "Shorten its events or its name."));
            QCOMPARE(window.undoHistory().currentKey(), stepBefore);
        }
        QCOMPARE(MapName, name);
        // After a refusal the label is compared with the text it showed before the command,
        // whatever that was.
        QCOMPARE(label(window, "lblName"), name == answer ? QStringLiteral("Name: ") + name : labelBefore);
    }

    void namePrompt_data()
    {
        QTest::addColumn<bool>("fromLabel");
        QTest::addColumn<QStringList>("answer");
        QTest::addColumn<QString>("name");
        QTest::newRow("menu, a name") << false << QStringList{QStringLiteral("Castle")} << "Castle";
        QTest::newRow("label, a name") << true << QStringList{QStringLiteral("Castle")} << "Castle";
        // An empty list of replies means cancel. Cancelling does not keep "Earlier" but sets
        // "Noname", as an empty answer does; blanks are taken as they are.
        QTest::newRow("menu, cancel") << false << QStringList{} << "Noname";
        QTest::newRow("label, empty answer") << true << QStringList{QStringLiteral("")} << "Noname";
        QTest::newRow("blanks are a name") << false << QStringList{QStringLiteral("  ")} << "  ";
    }
    void namePrompt()
    {
        QFETCH(bool, fromLabel);
        QFETCH(QStringList, answer);
        QFETCH(QString, name);
        FakeDialogs dialogs;
        dialogs.replies = answer;
        frmMain window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        SetMapName(QStringLiteral("Earlier"));

        if (fromLabel)
            QTest::mouseClick(window.findChild<QLabel *>(QStringLiteral("lblName")), Qt::LeftButton);
        else
            action(window, "mnuSetName")->trigger();

        QCOMPARE(dialogs.prompts, QStringList{QStringLiteral("Enter a name for the map.")});
        QCOMPARE(dialogs.titles, QStringList{QStringLiteral("Enter name")});
        QCOMPARE(MapName, name);
        QCOMPARE(label(window, "lblName"), QStringLiteral("Name: ") + name);
        QCOMPARE(window.windowTitle(), QStringLiteral("Tessellon by the Tessellon developers"));
    }

    void helpIsOneWindowThatStartsAfreshAfterOk()
    {
        frmMain window;
        action(window, "mnuHlp")->trigger();
        // The second trigger must bring back the window already open and not make another.
        action(window, "mnuHlp")->trigger();
        QCOMPARE(openToolWindows<frmHelp>().size(), 1);
        frmHelp *help = openToolWindows<frmHelp>().first();
        QCOMPARE(help->windowTitle(), QStringLiteral("Help"));
        QVERIFY(help->windowFlags() & Qt::Tool);
        // Without a parent the window does not close along with the main window, which
        // programEndsWithItsLastWindow relies on.
        QVERIFY(!help->parentWidget());
        QCOMPARE(help->size(), QSize(304, 193));
        // Equal limits mean that the user cannot resize the window.
        QCOMPARE(help->minimumSize(), help->maximumSize());

        auto *text = help->findChild<QPlainTextEdit *>(QStringLiteral("txtHelp"));
        QVERIFY(!text->isReadOnly());
        const QStringList lines = text->toPlainText().split(u'\n');
        QCOMPARE(lines.size(), 13); // twelve lines, each ended by a line break
        QCOMPARE(lines[0], QStringLiteral("[Tessellon Help]"));
        QCOMPARE(lines[4], QStringLiteral("Select 'Random Pattern' on the edit menu to make random maps, check "));
        QCOMPARE(lines[10], QStringLiteral("Select 'Set Name' or click on the 'Name: Noname' label on the statusbar "));
        QCOMPARE(lines[11], QStringLiteral("to set the mapname."));
        // Changes the text so that a window merely hidden and shown again would be found out by
        // the last check.
        text->setPlainText(QStringLiteral("typed by the user"));

        // QPointer turns null when the window is destroyed, so the wait below is for its deletion
        // and not just for its closing.
        QPointer<frmHelp> closed = help;
        QTest::mouseClick(help->findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
        QTRY_VERIFY(!closed);

        action(window, "mnuHlp")->trigger();
        QCOMPARE(openToolWindows<frmHelp>().size(), 1);
        QCOMPARE(openToolWindows<frmHelp>().first()->findChild<QPlainTextEdit *>()->toPlainText(), frmHelp::HelpText);
    }

    void aboutNamesTheProgramAndItsMakers()
    {
        frmMain window;
        MessageBoxSeen seen;
        // Has to be arranged before the trigger, since the About box holds up the call until
        // someone presses OK.
        pressOkOnNextMessageBox(seen);
        action(window, "mnuAbout")->trigger();

        // If no box came, the other fields would hold nothing worth comparing.
        QVERIFY(seen.shown);
        QCOMPARE(seen.title, QStringLiteral("About"));
        QCOMPARE(seen.icon, QMessageBox::Information);
        const QStringList lines = seen.text.split(u'\n');
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines[0].startsWith(QStringLiteral("Tessellon by the Tessellon developers")));
        QVERIFY(lines[0].contains(QStringLiteral("https://tessellon.example.org/")));
        QCOMPARE(lines[1], QStringLiteral("For Tilebased games"));
        QCOMPARE(lines[2], QStringLiteral("Copyright (C) 2026 the Tessellon developers"));
    }

    void exitEndsTheProgramWithEveryWindowOpen()
    {
        frmMain window;
        window.show();
        for (const char *command : {"mnuHlp", "mnuRndPattern", "mnuAdvProp", "mnuEvent"})
            action(window, command)->trigger();
        // The main window and the four opened by the commands make five. It is a lower bound
        // because Qt counts other top-level widgets too, such as menus, hidden or not.
        QCOMPARE(QApplication::topLevelWidgets().size() >= 5, true);

        // The zero timer fires only once the event loop runs. Triggered directly, Exit would come
        // before there was a loop to end.
        QTimer::singleShot(0, action(window, "mnuExit"), &QAction::trigger);
        QCOMPARE(runUntilQuit(), 0);

        // The widgets may still exist after the loop ends, so the check is that none is visible. A
        // failure names the class of the window left open.
        for (QWidget *widget : QApplication::topLevelWidgets())
            QVERIFY2(!widget->isVisible(), widget->metaObject()->className());
    }

    // Tool windows count as open windows: the program goes on until the last one closes.
    void programEndsWithItsLastWindow()
    {
        frmMain window;
        window.show();
        action(window, "mnuHlp")->trigger();
        // Lets the timer below see whether the window was destroyed along with the main one.
        QPointer<frmHelp> help = openToolWindows<frmHelp>().first();
        bool runningWithHelpOpen = false;

        // The main window closes first, and the look at the help window comes 200 ms later. Qt
        // does not count a Qt::Tool window as a last window unless it has WA_QuitOnClose.
        QTimer::singleShot(0, &window, &QWidget::close);
        QTimer::singleShot(200, [&] {
            runningWithHelpOpen = !window.isVisible() && help && help->isVisible();
            help->close();
        });
        QCOMPARE(runUntilQuit(), 0);
        // The exit code cannot show this alone: had the loop ended with the main window, it would
        // also be 0, but the second timer would not have set the flag.
        QVERIFY(runningWithHelpOpen);
    }
};

// The tests need widgets and an event loop, so this main creates a QApplication.
QTEST_MAIN(tst_Menus)
#include "tst_menus.moc"
