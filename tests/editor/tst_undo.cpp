// Undo and redo: every kind of step, done through the real controls, undone
// and redone with the keys; the map, its saved bytes and the canvas go back
// and forth between the states before and after; the map reports each step
// once. The keys in every window, a text box's own undo, and a Flood as one
// step.

#include "editor/edithistory.h"
#include "editor/frmmain.h"
#include "events/frmevent.h"
#include "history/historykeeper.h"
#include "history/storedmap.h"
#include "historysession.h"
#include "map/mapwrite.h"
#include "map/mapstep.h"
#include "tools/frmadvanced.h"
#include "tools/frmrandom.h"
#include "mainwindowtest.h"
#include "testsupport.h"

#include <QAction>
#include <QInputDialog>
#include <QBuffer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Comparing these bytes shows that saving would give the same file, without a file on disk.
QByteArray savedBytes()
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    WriteMap(buffer, CurrentMap());
    return buffer.data();
}

// A map unlike the empty one in every field: cell 0 is grass, not walkable,
// layer 1, without an event.
TileMap startingMap()
{
    TileMap map;
    map.name = QStringLiteral("Start");
    // The fields repeat with different periods, so neighbouring cells differ. Cell 17 gets
    // walkable 17 % 2 = 1, tile 17 % 4 = 1, layer 1 + 17 % 9 = 9 and, as 17 % 7 = 3, the event
    // WARP=17. Cell 19 has 19 % 5 = 4 and so gets EmptyTile instead of a tile number.
    for (qint16 i = 0; i < CellCount; ++i) {
        map.cells[i] = {qint16(i % 2), qint16(i % 5 == 4 ? EmptyTile : i % 4), qint16(1 + i % 9),
                        i % 7 == 3 ? QStringLiteral("WARP=%1").arg(i) : QString()};
    }
    return map;
}

// What the window shows of a map besides the canvas.
struct Labels
{
    QString title;
    QStringList captions;
    bool operator==(const Labels &other) const { return title == other.title && captions == other.captions; }
};

int differingPixels(const QImage &one, const QImage &other)
{
    int count = 0;
    for (int y = 0; y < std::min(one.height(), other.height()); ++y) {
        for (int x = 0; x < std::min(one.width(), other.width()); ++x)
            count += one.pixel(x, y) != other.pixel(x, y);
    }
    return count;
}

// QCOMPARE finds this by argument-dependent lookup because it stands in the namespace of Labels.
// It deletes the returned array itself, so the result has to be a new[] allocation such as
// QTest::toString gives.
char *toString(const Labels &labels)
{
    return QTest::toString(labels.title + u' ' + labels.captions.join(u'|'));
}

} // namespace

// The tests work on two things at once: m_window with its history, and the current map, which is
// global and is read through CurrentMap(), Map and MapName. A typical test puts a known map in
// place with startFrom, keeps savedBytes() and the history's currentKey(), acts through the
// window's controls, then sends Ctrl+Z or Ctrl+Y and compares with what it kept. A recorded step
// raises the key by one, which tells one step from two or none.
class tst_Undo : public MainWindowTest
{
    Q_OBJECT

    template <class Widget = QWidget>
    Widget *control(const QString &name)
    {
        // Searches the whole window by object name and gives null when nothing of that type has
        // the name. The default type is enough for clicks and mouse events.
        return m_window->findChild<Widget *>(name);
    }
    void trigger(const char *item) { control<QAction>(QLatin1String(item))->trigger(); }
    void click(QWidget *widget) { QTest::mouseClick(widget, Qt::LeftButton); }
    // What Ctrl+Z does, without a key press.
    void undoStep() { m_window->findChild<EditHistory *>()->undo(); }

    Labels labels()
    {
        Labels shown{m_window->windowTitle(), {}};
        // The order matters: everyStepUndoesAndRedoes reads the captions by position, 1 for
        // lblFXType and 2 for lblName. Some of these labels describe the cell under the pointer,
        // so two snapshots are comparable when the pointer is over the same cell in both.
        for (const char *name : {"lblTile", "lblFXType", "lblName", "lblWalkable", "lblLayer", "lblEvent"})
            shown.captions << control<QLabel>(QLatin1String(name))->text();
        return shown;
    }

    // What Open Map of the map as it is now shows in a window of its own:
    // the canvas grabbed, with the outlines where this window has them, and
    // the title and the name label.
    Labels openMapOfCurrent(QImage &canvas)
    {
        QTemporaryDir dir;
        // The file is written before the second window is created, so it holds the map as it was
        // at the call, whatever that window does to the shared map.
        const QString file = dir.filePath(QStringLiteral("shown.cms"));
        // QVERIFY leaves its function with a plain return, which a function returning Labels does
        // not allow. The lambda gives it a void function to leave.
        [&] { QVERIFY(WriteMapFile(file, CurrentMap()).ok()); }();
        frmMain fresh;
        fresh.resize(m_window->size());
        // OpenMapFile replaces the current map, which both windows share. The file was written
        // from that map, so the content comes back equal and the caller can go on comparing.
        fresh.OpenMapFile(file);
        auto *shown = control<Canvas>(QStringLiteral("Picture1"));
        auto *opened = fresh.findChild<Canvas *>(QStringLiteral("Picture1"));
        opened->moveShape1(shown->shape1());
        opened->moveShape2(shown->shape2());
        canvas = opened->grab().toImage();
        return {fresh.windowTitle(), {fresh.findChild<QLabel *>(QStringLiteral("lblName"))->text()}};
    }

    // The canvas, the title and the name label are what Open Map shows.
    void verifyShownAsOpenMapShows()
    {
        // Grabbed before the second window opens its file, so that nothing it does to the shared
        // map can reach this picture.
        const QImage shown = control(QStringLiteral("Picture1"))->grab().toImage();
        // The other captions depend on the pointer, which this check does not move over the second
        // window's canvas, so just the title and the name are compared.
        const Labels labelsShown{m_window->windowTitle(), {control<QLabel>(QStringLiteral("lblName"))->text()}};
        QImage opened;
        const Labels labelsOpened = openMapOfCurrent(opened);
        // Sizes come first because differingPixels looks at the area common to both images and
        // could report 0 for images of unequal size.
        QCOMPARE(shown.size(), opened.size());
        QVERIFY2(shown == opened, qPrintable(QStringLiteral("%1 pixels differ").arg(differingPixels(shown, opened))));
        QCOMPARE(labelsShown, labelsOpened);
    }

    // Makes map the current one as a recorded step, with the pointer over cell 0.
    void startFrom(const TileMap &map)
    {
        {
            // The step lasts as long as this object. The inner block ends it right after the
            // change, so it is recorded before the caller starts to count steps.
            const MapStep step;
            ReplaceMap(map);
        }
        m_window->ShowWholeMap();
        sendMouse(control(QStringLiteral("Picture1")), QEvent::MouseMove, Canvas::cellCentre({0, 0}), Qt::NoButton, {});
    }

    // The window's history kept in the store of folder, as the program
    // starts it; returns once the store has opened.
    void keepHistoryIn(const QString &folder)
    {
        auto *keeper = new HistoryKeeper(m_window->undoHistory(), folder);
        // The spy is attached after the keeper is constructed, so it relies on the opening being
        // reported later from the event loop, which wait() runs for up to five seconds.
        QSignalSpy opened(keeper, &HistoryKeeper::opened);
        QVERIFY(opened.wait());
        QCOMPARE(opened.first().first().toBool(), true);
    }

    // The window open beside the main window.
    QWidget *otherWindow()
    {
        // Takes the first visible top-level window that is not m_window, so a test should have one
        // such window open at a time. Hidden ones are skipped, as a closed window can stay in the
        // list until it is deleted. Null means that nothing was opened.
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window != m_window.get() && window->isVisible())
                return window;
        }
        return nullptr;
    }

    void activate(QWidget *window)
    {
        // Activation is a request to the window system and takes effect later, so the check is
        // repeated while events run. Shortcuts do not fire in a window that is not active.
        window->activateWindow();
        QTRY_VERIFY(window->isActiveWindow());
    }

    void pressKey(QWidget *target, int key, Qt::KeyboardModifiers modifiers)
    {
        QTest::keyClick(target, Qt::Key(key), modifiers);
    }

    // Plays a whole drag: move to the first cell, press, move over the cells in order, release
    // over the last one. Cell numbers run along the rows, 18 to a row, so {0, 1, 19} goes right by
    // one column and then down by one row. The list must hold at least one cell, since its first
    // and last entries are read.
    void stroke(Qt::MouseButton button, std::initializer_list<qint16> cells)
    {
        QWidget *canvas = control(QStringLiteral("Picture1"));
        const QPoint first = Canvas::cellCentre(TilePosition(*cells.begin()));
        sendMouse(canvas, QEvent::MouseMove, first, Qt::NoButton, {});
        sendMouse(canvas, QEvent::MouseButtonPress, first, button, button);
        for (qint16 cell : cells)
            sendMouse(canvas, QEvent::MouseMove, Canvas::cellCentre(TilePosition(cell)), Qt::NoButton, button);
        sendMouse(canvas, QEvent::MouseButtonRelease, Canvas::cellCentre(TilePosition(*std::rbegin(cells))), button,
                  {});
        // Back over cell 0, so the labels describe the same cell before and after.
        sendMouse(canvas, QEvent::MouseMove, Canvas::cellCentre({0, 0}), Qt::NoButton, {});
    }

    // An unknown kind falls through without touching the map, which the caller notices because the
    // saved bytes have not changed. Replies are set before the trigger, as the prompts are
    // answered while trigger() runs.
    void doStep(const QString &kind, FakeDialogs &dialogs, const QString &otherMapFile)
    {
        if (kind == u"paint stroke") {
            // In the starting map cells 0, 1 and 19 hold 0, 1 and EmptyTile, so tile 3 is a change
            // for each of them. The erase stroke's cells 0, 2 and 20 hold 0, 2 and 0, so there is
            // a tile to remove in each.
            click(control(QStringLiteral("Tile3")));
            stroke(Qt::LeftButton, {0, 1, 19});
        } else if (kind == u"erase stroke") {
            stroke(Qt::RightButton, {0, 2, 20});
        } else if (kind == u"Flood") {
            click(control(QStringLiteral("Tile2")));
            click(control(QStringLiteral("Command1")));
        } else if (kind == u"Generate") {
            trigger("mnuRndPattern");
            frmRandom *tool = openToolWindows<frmRandom>().value(0);
            QVERIFY(tool);
            click(tool->findChild<QPushButton *>(QStringLiteral("cmdGenerate")));
            tool->close();
        } else if (kind == u"Execute") {
            trigger("mnuAdvProp");
            frmAdvanced *tool = openToolWindows<frmAdvanced>().value(0);
            QVERIFY(tool);
            click(tool->findChild<QWidget *>(QStringLiteral("Options0")));
            click(tool->findChild<QWidget *>(QStringLiteral("Option2")));
            click(tool->findChild<QPushButton *>(QStringLiteral("cmdExecute")));
            tool->close();
        } else if (kind == u"Add Event") {
            // Cell 0 has no event in the starting map, so pressing Add at once is already a
            // change: the message box's creation text is stored as the event.
            m_window->OpenEventDialog(0);
            frmEvent *dialog = openToolWindows<frmEvent>().value(0);
            QVERIFY(dialog);
            click(dialog->findChild<QPushButton *>(QStringLiteral("cmdAdd")));
        } else if (kind == u"Set Name") {
            dialogs.replies = {QStringLiteral("Renamed")};
            trigger("mnuSetName");
        } else if (kind == u"Set Name by the label") {
            dialogs.replies = {QStringLiteral("Relabelled")};
            click(control(QStringLiteral("lblName")));
        } else if (kind == u"New Map") {
            trigger("mnuNew");
        } else if (kind == u"Open Map") {
            dialogs.replies = {otherMapFile};
            trigger("mnuOpen");
        }
    }

private slots:
    void everyStepUndoesAndRedoes_data()
    {
        QTest::addColumn<QString>("kind");
        // A row's name is also the kind that doStep compares, so a new kind needs a row here and a
        // branch there with the same spelling.
        for (const char *kind : {"paint stroke", "erase stroke", "Flood", "Generate", "Execute", "Add Event",
                                 "Set Name", "Set Name by the label", "New Map", "Open Map"})
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }
    void everyStepUndoesAndRedoes()
    {
        QFETCH(QString, kind);
        FakeDialogs dialogs;
        QTemporaryDir dir;
        const QString otherMapFile = dir.filePath(QStringLiteral("other.cms"));
        TileMap other;
        other.name = QStringLiteral("Other");
        other.cells.fill({1, 3, 4, QStringLiteral("MSG=other")});
        QVERIFY(WriteMapFile(otherMapFile, other).ok());

        startFrom(startingMap());
        const TileMap before = CurrentMap();
        const QByteArray bytesBefore = savedBytes();
        const Labels labelsBefore = labels();
        const qint64 keyBefore = m_window->undoHistory().currentKey();

        // Connected after startFrom, whose own step would otherwise be counted too.
        QSignalSpy stepsEnded(&MapSteps::instance(), &MapSteps::ended);
        doStep(kind, dialogs, otherMapFile);
        const TileMap after = CurrentMap();
        const QByteArray bytesAfter = savedBytes();
        // If the step changed nothing, the undo and redo checks below would pass without testing
        // anything.
        QVERIFY(bytesAfter != bytesBefore);
        // The map reports the step once, with the map after it.
        QCOMPARE(stepsEnded.size(), 1);
        QVERIFY(stepsEnded.first().first().value<TileMap>() == after);
        QCOMPARE(m_window->undoHistory().currentKey(), keyBefore + 1);
        activate(m_window.get());

        pressKey(m_window.get(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(savedBytes(), bytesBefore);
        QVERIFY(CurrentMap() == before);
        verifyShownAsOpenMapShows();
        QCOMPARE(labels(), labelsBefore);

        pressKey(m_window.get(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(savedBytes(), bytesAfter);
        QVERIFY(CurrentMap() == after);
        verifyShownAsOpenMapShows();
        // No labels were kept after the step, so the expected texts are built from the map. After
        // the paint stroke cell 0 is tile 3, and the caption has to read "FXType: 3".
        QCOMPARE(labels().title, QStringLiteral("Tessellon - ") + after.name);
        QCOMPARE(labels().captions.at(2), QStringLiteral("Name: ") + after.name);
        QCOMPARE(labels().captions.at(1), QStringLiteral("FXType: %1").arg(after.cells[0].FXType));
    }

    // A stroke is one step from its press to its release, or to the next move
    // without a button when the release never came; the keys wait for its end.
    void strokeEndsAtItsRelease_data()
    {
        QTest::addColumn<bool>("released");
        QTest::newRow("release") << true;
        QTest::newRow("release lost, then a move") << false;
    }
    void strokeEndsAtItsRelease()
    {
        QFETCH(bool, released);
        startFrom(startingMap());
        const QByteArray before = savedBytes();
        const qint64 keyBefore = m_window->undoHistory().currentKey();
        activate(m_window.get());
        click(control(QStringLiteral("Tile3")));
        QWidget *canvas = control(QStringLiteral("Picture1"));
        const QPoint second = Canvas::cellCentre({1, 0});
        // The press and the move paint while the button stays down, so the step is still open when
        // Ctrl+Z arrives. The key must then change neither the map nor the history's position.
        sendMouse(canvas, QEvent::MouseButtonPress, Canvas::cellCentre({0, 0}), Qt::LeftButton, Qt::LeftButton);
        sendMouse(canvas, QEvent::MouseMove, second, Qt::NoButton, Qt::LeftButton);
        const QByteArray painted = savedBytes();

        pressKey(m_window.get(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(savedBytes(), painted);
        QCOMPARE(m_window->undoHistory().currentKey(), keyBefore);

        // The move that replaces the release stays inside cell 1, one pixel to the right, and
        // differs from a drag by reporting no pressed button.
        if (released)
            sendMouse(canvas, QEvent::MouseButtonRelease, second, Qt::LeftButton, {});
        else
            sendMouse(canvas, QEvent::MouseMove, second + QPoint(1, 0), Qt::NoButton, {});
        QCOMPARE(m_window->undoHistory().currentKey(), keyBefore + 1);
        pressKey(m_window.get(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(savedBytes(), before);
    }

    // A step after an undo drops the state that could have been redone.
    void aChangeAfterUndoDropsTheRedo()
    {
        FakeDialogs dialogs;
        startFrom(startingMap());
        const QByteArray start = savedBytes();
        dialogs.replies = {QStringLiteral("First"), QStringLiteral("Second")};
        trigger("mnuSetName");
        activate(m_window.get());
        pressKey(m_window.get(), Qt::Key_Z, Qt::ControlModifier);
        trigger("mnuSetName");

        // Nothing is left to redo; had the undone state survived, the name would now be First. The
        // single undo after it reaches the start, so First does not lie between Second and the
        // start either.
        pressKey(m_window.get(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(MapName, QStringLiteral("Second"));
        pressKey(m_window.get(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(savedBytes(), start);
    }

    // Steps undone before the window closed are redone after a restart, with
    // the keys, once the first Ctrl+Z has reached the map the window closed on.
    void stepsUndoneBeforeTheEndAreRedoneAfterARestart()
    {
        QTemporaryDir state;
        keepHistoryIn(state.path());
        // painted[k] is the map after stroke k + 1. Two undos from painted[2] lead to painted[0],
        // with painted[1] and painted[2] left to redo.
        QList<QByteArray> painted;
        for (qint16 cell : {1, 2, 3}) {
            stroke(Qt::LeftButton, {cell});
            painted << savedBytes();
        }
        pressKey(m_window.get(), Qt::Key_Z, Qt::ControlModifier);
        pressKey(m_window.get(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(savedBytes(), painted.first());

        // make_unique builds the new window before the assignment destroys the old one. The store
        // is then connected to the new window's own history by a second keepHistoryIn.
        m_window = std::make_unique<frmMain>();
        m_window->show();
        keepHistoryIn(state.path());
        pressKey(m_window.get(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(savedBytes(), painted.first());
        for (const QByteArray &redone : painted.mid(1)) {
            pressKey(m_window.get(), Qt::Key_Y, Qt::ControlModifier);
            QCOMPARE(savedBytes(), redone);
            verifyShownAsOpenMapShows();
        }
        pressKey(m_window.get(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(savedBytes(), painted.last());
    }

    // The window keeps more states than the store: after undoing past the
    // oldest stored one and closing, a restart reaches every stored state
    // with the keys, the oldest with Ctrl+Z, the others with Ctrl+Y.
    void statesPastTheStoresBoundAreReachedAfterARestart()
    {
        QTemporaryDir state;
        keepHistoryIn(state.path());
        // The states have to be large enough for the store to run out of room within the 80
        // strokes; the check that oldest is above 0 depends on it.
        const TileMap opened = mapOfLongEvents();
        startFrom(opened);
        const int strokes = 80;
        QList<TileMap> painted;
        for (qint16 cell = 0; cell < strokes; ++cell) {
            stroke(Qt::LeftButton, {cell});
            painted << CurrentMap();
        }
        // The window has to hold all 80 steps for this to reach the opened map. The undone states
        // are left to redo when the window closes.
        for (int i = 0; i < strokes; ++i)
            pressKey(m_window.get(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(CurrentMap(), opened);

        m_window = std::make_unique<frmMain>();
        m_window->show();
        keepHistoryIn(state.path());
        pressKey(m_window.get(), Qt::Key_Z, Qt::ControlModifier);
        // indexOf gives -1 for a map that is not in the list, and 0 would mean that the store kept
        // even the first stroke. The check for a value above 0 rules out both.
        const qsizetype oldest = painted.indexOf(CurrentMap());
        // With oldest at 50, for example, the states 50 to 79 count as stored, which is 80 - 50 =
        // 30. The next check asks that this be no fewer than the whole states that fit the bound.
        QVERIFY(oldest > 0);
        // The store keeps as many of these states as its bound holds.
        QVERIFY(strokes - oldest >= HistoryBounds::KeptStoredBytes / StoredMap(opened).size());
        pressKey(m_window.get(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(CurrentMap(), painted.at(oldest));
        for (const TileMap &redone : painted.mid(oldest + 1)) {
            pressKey(m_window.get(), Qt::Key_Y, Qt::ControlModifier);
            QCOMPARE(CurrentMap(), redone);
        }
    }

    void keysInEveryWindow_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("name");
        const int ctrl = int(Qt::ControlModifier);
        const int ctrlShift = int(Qt::ControlModifier | Qt::ShiftModifier);
        // The first field is "main", "event" or the name of the menu item that opens the window;
        // the second names the control that gets the keys. With txtLayer the keys have to reach
        // the map even from a text field.
        const struct {
            const char *window;
            const char *focus;
        } places[] = {{"main", "Command1"}, {"main", "txtLayer"}, {"mnuRndPattern", "cmdGenerate"},
                      {"mnuAdvProp", "cmdExecute"}, {"mnuAdvProp", "txtLayer"}, {"event", "cmdAdd"},
                      {"mnuHlp", "cmdOK"}};
        for (const auto &place : places) {
            QTest::addRow("%s %s, Ctrl+Z", place.window, place.focus)
                << place.window << place.focus << int(Qt::Key_Z) << ctrl << "Before";
            QTest::addRow("%s %s, Ctrl+Shift+Z", place.window, place.focus)
                << place.window << place.focus << int(Qt::Key_Z) << ctrlShift << "After";
            QTest::addRow("%s %s, Ctrl+Y", place.window, place.focus)
                << place.window << place.focus << int(Qt::Key_Y) << ctrl << "After";
        }
    }
    void keysInEveryWindow()
    {
        QFETCH(QString, window);
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, name);
        FakeDialogs dialogs;
        // An undo leads from After to Before. The redo rows undo once first and so start at
        // Before. Either way the expected name differs from the one in place, and a key that does
        // nothing fails the test.
        dialogs.replies = {QStringLiteral("Before"), QStringLiteral("After")};
        trigger("mnuSetName");
        trigger("mnuSetName");
        // Redo keys have a step to redo.
        if (name == u"After")
            undoStep();
        if (window == u"event")
            m_window->OpenEventDialog(0);
        else if (window != u"main")
            trigger(window.toLatin1());
        QWidget *shown = window == u"main" ? m_window.get() : otherWindow();
        QVERIFY(shown);
        activate(shown);
        QWidget *focused = shown->findChild<QWidget *>(focus);
        QVERIFY(focused);
        focused->setFocus();
        QTRY_VERIFY(focused->hasFocus());

        pressKey(focused, key, Qt::KeyboardModifiers(modifiers));

        QCOMPARE(MapName, name);
        if (shown != m_window.get())
            shown->close();
    }

    // A text box of the event dialog, the help window or the name prompt
    // undoes and redoes its own typing; the map stays, though it has a step
    // to undo and one to redo.
    void textBoxesKeepTheirOwnUndo_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("redoKey");
        QTest::addColumn<int>("redoModifiers");
        const int ctrl = int(Qt::ControlModifier);
        const int ctrlShift = int(Qt::ControlModifier | Qt::ShiftModifier);
        for (const auto &[window, box] : {std::pair{"event", "txtMsg"}, {"event", "txtWarp"}, {"event", "txtDamage"},
                                          {"mnuHlp", "txtHelp"}, {"mnuSetName", "name prompt"}}) {
            QTest::addRow("%s, Ctrl+Z and Ctrl+Shift+Z", box) << window << box << int(Qt::Key_Z) << ctrlShift;
            QTest::addRow("%s, Ctrl+Z and Ctrl+Y", box) << window << box << int(Qt::Key_Y) << ctrl;
        }
    }
    void textBoxesKeepTheirOwnUndo()
    {
        QFETCH(QString, window);
        QFETCH(QString, box);
        QFETCH(int, redoKey);
        QFETCH(int, redoModifiers);
        {
            // The event dialog enables the box that fits the cell's event and disables the others,
            // so the event is chosen to suit the box under test: WARP=one for txtWarp, for
            // example.
            const MapStep step;
            SetCellEvent(0, box == u"txtDamage" ? QStringLiteral("DAMAGE=one")
                                : box == u"txtWarp"  ? QStringLiteral("WARP=one")
                                                     : QStringLiteral("MSG=one"));
        }
        {
            // While this object lives it answers the name prompts. It ends with the block, so that
            // the mnuSetName triggered further down opens a real prompt to type in.
            FakeDialogs dialogs;
            dialogs.replies = {QStringLiteral("Named"), QStringLiteral("Later")};
            trigger("mnuSetName");
            trigger("mnuSetName");
        }
        undoStep();
        QVERIFY(m_window->undoHistory().canUndo() && m_window->undoHistory().canRedo());
        const QByteArray map = savedBytes();

        // The name prompt is modal: its keys are pressed while it waits.
        bool checked = false;
        // A failed check in here leaves just the lambda. checked then stays false, as it does if
        // no prompt comes up, and the last line of the test turns that into a failure. The text is
        // read through a function because a line edit and a plain text edit have different
        // getters.
        auto check = [&](QWidget *shown, QWidget *text, const std::function<QString()> &shownText) {
            activate(shown);
            text->setFocus();
            QTRY_VERIFY(text->hasFocus());
            const QString before = shownText();
            // Letters typed in one run make a single entry in the box's undo, so one Ctrl+Z has to
            // take back all three.
            QTest::keyClicks(text, QStringLiteral("two"));
            const QString typed = shownText();
            QVERIFY(typed != before);

            pressKey(text, Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(shownText(), before);
            QCOMPARE(savedBytes(), map);

            pressKey(text, redoKey, Qt::KeyboardModifiers(redoModifiers));
            QCOMPARE(shownText(), typed);
            QCOMPARE(savedBytes(), map);
            checked = true;
        };

        if (window == u"mnuSetName") {
            // trigger() does not return until the prompt closes, so the work is done by a timer
            // that fires inside the prompt's event loop and has to be started beforehand.
            QTimer poll;
            poll.setInterval(5);
            connect(&poll, &QTimer::timeout, this, [&] {
                auto *prompt = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
                if (!prompt)
                    return;
                // Stopped first because the waits in check run events, and another timeout would
                // start a second check on the same prompt.
                poll.stop();
                auto *line = prompt->findChild<QLineEdit *>();
                check(prompt, line, [line] { return line->text(); });
                // Closes the prompt without setting a name and lets the blocked trigger() return.
                // It is reached after a failed check too, so the test does not hang.
                prompt->reject();
            });
            poll.start();
            trigger("mnuSetName");
        } else {
            if (window == u"event")
                m_window->OpenEventDialog(0);
            else
                trigger(window.toLatin1());
            QWidget *shown = otherWindow();
            QVERIFY(shown);
            auto *text = shown->findChild<QPlainTextEdit *>(box);
            QVERIFY(text && text->isEnabled());
            check(shown, text, [text] { return text->toPlainText(); });
            shown->close();
        }
        QVERIFY(checked);
    }

    // What the map gets while a Flood yields is part of the Flood's step, and
    // the undo keys do nothing until the fill ends.
    void floodIsOneStepWithWhatItsYieldsDo_data()
    {
        QTest::addColumn<QString>("duringFill");
        QTest::newRow("a name set") << "name";
        QTest::newRow("Ctrl+Z") << "undo";
        QTest::newRow("Ctrl+Y after an undo") << "redo";
    }
    void floodIsOneStepWithWhatItsYieldsDo()
    {
        QFETCH(QString, duringFill);
        FakeDialogs dialogs;
        startFrom(startingMap());
        if (duringFill == u"redo") {
            dialogs.replies = {QStringLiteral("Later")};
            trigger("mnuSetName");
            undoStep();
            QVERIFY(m_window->undoHistory().canRedo());
        }
        dialogs.replies = {QStringLiteral("During")};
        const QByteArray before = savedBytes();
        const qint64 keyBefore = m_window->undoHistory().currentKey();
        activate(m_window.get());

        bool acted = false;
        QTimer ticker;
        ticker.setInterval(0);
        connect(&ticker, &QTimer::timeout, this, [&] {
            // Cell 100 starts as tile 100 % 4 = 0, so the value 2 shows that the fill has reached
            // it. acted limits the action to one time and is set before acting, because a click or
            // a key can run events and bring the timer back here.
            if (acted || Map[100].FXType != 2)
                return;
            acted = true;
            if (duringFill == u"name")
                click(control(QStringLiteral("lblName")));
            else
                pressKey(m_window.get(), duringFill == u"undo" ? Qt::Key_Z : Qt::Key_Y, Qt::ControlModifier);
        });
        ticker.start();
        click(control(QStringLiteral("Tile2")));
        click(control(QStringLiteral("Command1")));

        QVERIFY(acted);
        for (const MapCell &cell : Map)
            QCOMPARE(cell.FXType, qint16(2));
        // In the redo row, a redo carried out during the fill would have brought the name Later.
        QCOMPARE(MapName, duringFill == u"name" ? QStringLiteral("During") : QStringLiteral("Start"));
        QCOMPARE(m_window->undoHistory().currentKey(), keyBefore + 1);
        pressKey(m_window.get(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(savedBytes(), before);
    }

    // The map opened at start is a step: undoing it gives the empty map.
    void mapOfTheCommandLineIsAStep()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("start.cms"));
        QVERIFY(WriteMapFile(file, startingMap()).ok());
        // startFrom is not used here, so the history is still without a step. Opening the file is
        // the first one, and canUndo() has to be false once it is undone.
        const QByteArray empty = savedBytes();
        m_window->OpenMapFile(file);
        QVERIFY(savedBytes() != empty);
        activate(m_window.get());

        pressKey(m_window.get(), Qt::Key_Z, Qt::ControlModifier);

        QCOMPARE(savedBytes(), empty);
        QVERIFY(!m_window->undoHistory().canUndo());
    }
};

QTEST_MAIN(tst_Undo)
#include "tst_undo.moc"
