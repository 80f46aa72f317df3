// The merge window on three versions of the island map and the file git
// mergetool asks it to settle: each way of settling through keys, clicks and
// typing, the bytes it writes and the status it ends with.

#include "mergewindow/frmmerge.h"
#include "mergewindow/mergemapview.h"

#include "mapversions/mapmerge.h"
#include "render/geometry.h"
#include "widgets/look.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <sys/resource.h>

#include <csignal>

namespace {

// Lines of the island replaced: 0 is the name's, cell i's is i + 1.
using Lines = QMap<int, QByteArray>;

// Base: the island, "Island", cell 40 "1:1:1", cell 41 "1:1:1", cell 80 as it is.
// Ours and theirs: the name, cell 40's tile and cell 41's event conflict; theirs' layer of
// cell 40 and its cell 80 merge cleanly.
const Lines Ours{{0, "Reef"}, {41, "0:1:1"}, {42, "1:1:1,MSG=Ours"}};
// Line numbers run one ahead of cells, so key 41 is cell 40. There theirs sets tile 3 and layer 2
// where the base has 1 and 1. Ours changed only the tile, so a merge that settles for ours still
// takes theirs' layer and gives "0:1:2".
const Lines Theirs{{0, "Atoll"}, {41, "3:1:2"}, {42, "1:1:1,MSG=Theirs"}, {81, "0:1:1"}};

// A file that cannot be opened reads as empty bytes and fails no check here, so a caller that
// depends on the content has to test for that, as initTestCase() does for the island.
QByteArray fileBytes(const QString &name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// QVERIFY and QCOMPARE return from this function only: a failed write marks the test as failed,
// but the caller goes on. The file is closed, and so flushed, when the function returns, which
// lets the window or git read it right after.
void writeFile(const QString &name, const QByteArray &content)
{
    QFile file(name);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(content), content.size());
}

// files() parses the base through this even when MERGED is given. The test with a broken version
// passes its own MERGED, so no merge is worked out from content that is no map.
RawMap raw(const QByteArray &content)
{
    RawMap map;
    RawMapFromBytes(content, map);
    return map;
}

// Presses the button whose caption starts with answer on the next message box.
void answerNextBox(const QString &answer)
{
    // Has to be called before the step that opens the box. The box runs its own event loop and
    // holds up the caller until it is closed, so the answer must already be queued. The timer
    // fires at the next turn of an event loop, which must be the box's: if events are handled
    // earlier, no modal widget is found and the check fails.
    QTimer::singleShot(0, [answer] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        // The ampersand that marks a caption's mnemonic is removed before comparing, and a prefix
        // is enough, so "Quit" also matches a longer caption that begins with it. The first match
        // in the box's order is pressed.
        for (QAbstractButton *button : box->buttons())
            if (button->text().remove(u'&').startsWith(answer)) {
                button->click();
                return;
            }
        QFAIL(qPrintable(QStringLiteral("no button %1").arg(answer)));
    });
}

} // namespace

// Each test that opens the window first writes the four files anew under the same names in one
// directory, then drives the window with simulated input and reads MERGED back. Expected results
// are the island's bytes with a few lines replaced, so a comparison also catches a change to a
// line that no version touched.
class tst_MergeWindow : public QObject
{
    Q_OBJECT

    QByteArray m_island;
    // Becomes the working directory in initTestCase(), so the relative file names of the tests
    // land here. It is removed together with the test object.
    QTemporaryDir m_dir;

    // Splitting at the line feed leaves the carriage return on each untouched line, so a replaced
    // line needs its own put back to keep the file's line ends. Joining restores the rest byte for
    // byte, including an empty piece after the last line end. A key must be a line that the island
    // has.
    QByteArray island(const Lines &lines) const
    {
        QList<QByteArray> all = m_island.split('\n');
        for (auto line = lines.cbegin(); line != lines.cend(); ++line)
            all[line.key()] = line.value() + '\r';
        return all.join('\n');
    }

    // The four files as git mergetool hands them, MERGED as the merge driver left it unless given.
    MergeFiles files(const QByteArray &base, const QByteArray &ours, const QByteArray &theirs,
                     const QByteArray &merged = {})
    {
        // The names are relative to the working directory, and the expected titles and messages
        // quote them just as they stand here.
        const MergeFiles files{QStringLiteral("island_BASE_1.cms"), QStringLiteral("island_LOCAL_1.cms"),
                               QStringLiteral("island_REMOTE_1.cms"), QStringLiteral("island.cms")};
        writeFile(files.base, base);
        writeFile(files.ours, ours);
        writeFile(files.theirs, theirs);
        // Kept in a variable because MergeMaps() takes the base by address. An empty base is
        // passed as a null pointer instead, which stands for a map that has no common ancestor.
        const RawMap b = raw(base);
        // The default MERGED is the merge with no choice made. Anything that differs from it
        // counts as settled by hand, so other content here would open the window with fewer
        // conflicts left. A null array asks for this default, which is why the test is isNull()
        // and not isEmpty().
        writeFile(files.merged, merged.isNull() ? MergeMaps(base.isEmpty() ? nullptr : &b, raw(ours), raw(theirs),
                                                            MergeChoices())
                                                      .content
                                                : merged);
        return files;
    }

    // Gives three conflicts, which the window's title counts as "3 of 3". It rewrites all four
    // files, so bytes to compare with later must be read after this call.
    MergeFiles conflict() { return files(m_island, island(Ours), island(Theirs)); }

private slots:
    void initTestCase()
    {
        SetUpLook();
        // Looked up before the working directory changes below, because the search for test data
        // may also resolve a path against the current directory.
        m_island = fileBytes(QFINDTESTDATA("../../packaging/screenshot/island.cms"));
        QVERIFY(!m_island.isEmpty());
        QVERIFY(m_dir.isValid());
        QDir::setCurrent(m_dir.path());
    }

    // Each row is one run of settledByKeys() with a new window and new files. A row with empty
    // lines expects MERGED untouched, and the status is what the program would hand back to git: 0
    // for settled, 1 for not.
    void settledByKeys_data()
    {
        QTest::addColumn<QTestEventList>("keys");
        QTest::addColumn<QString>("answer"); // the button pressed on a question, if one comes
        QTest::addColumn<Lines>("merged");   // MERGED's lines, or none: as the driver left it
        QTest::addColumn<int>("status");

        // Turns pairs of key and modifiers into a list of clicks that can be stored in a row now
        // and played on the window later.
        auto keys = [](std::initializer_list<std::pair<Qt::Key, Qt::KeyboardModifiers>> presses) {
            QTestEventList list;
            for (const auto &[key, modifiers] : presses)
                list.addKeyClick(key, modifiers);
            return list;
        };
        const Qt::KeyboardModifiers ctrl = Qt::ControlModifier, alt = Qt::AltModifier,
                                    ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
        // Only theirs changed cell 80, so its line comes out the same whatever the conflicts are
        // settled to, and each row that writes the file expects it.
        const QByteArray theirs80 = "0:1:1";
        // In cell 40 the tile 0 is ours, while the layer 2 comes from theirs without a conflict:
        // "0:1:2" is in neither version as a whole.
        QTest::newRow("everything left ours") << keys({{Qt::Key_O, ctrlShift}, {Qt::Key_S, ctrl}}) << QString()
                                              << Lines{{0, "Reef"}, {41, "0:1:2"}, {42, "1:1:1,MSG=Ours"}, {81, theirs80}}
                                              << 0;
        // Here the result equals theirs' own file, since ours changed nothing outside the
        // conflicts.
        QTest::newRow("everything left theirs")
            << keys({{Qt::Key_T, ctrlShift}, {Qt::Key_S, ctrl}}) << QString()
            << Lines{{0, "Atoll"}, {41, "3:1:2"}, {42, "1:1:1,MSG=Theirs"}, {81, theirs80}} << 0;
        // Cell 40 goes back to the base's tile 1 but keeps theirs' layer 2. Cell 41 has no entry
        // because the base's "1:1:1" is the island's own line.
        QTest::newRow("everything left base") << keys({{Qt::Key_B, ctrlShift}, {Qt::Key_S, ctrl}}) << QString()
                                              << Lines{{0, "Island"}, {41, "1:1:2"}, {81, theirs80}} << 0;
        // The window opens on the name's conflict; each Alt+Down goes to the next one left.
        QTest::newRow("conflict by conflict")
            << keys({{Qt::Key_1, ctrl}, {Qt::Key_Down, alt}, {Qt::Key_2, ctrl}, {Qt::Key_Down, alt}, {Qt::Key_3, ctrl},
                     {Qt::Key_S, ctrl}})
            << QString() << Lines{{0, "Island"}, {41, "0:1:2"}, {42, "1:1:1,MSG=Theirs"}, {81, theirs80}} << 0;
        // Going back from the name, the first conflict, wraps round to the last. The order is
        // therefore cell 41 (ours), cell 40 (theirs) and the name (theirs), which gives
        // "MSG=Ours", tile 3 and "Atoll".
        QTest::newRow("backwards, field by field")
            << keys({{Qt::Key_Up, alt}, {Qt::Key_2, alt}, {Qt::Key_Up, alt}, {Qt::Key_3, alt}, {Qt::Key_Up, alt},
                     {Qt::Key_3, alt}, {Qt::Key_S, ctrl}})
            << QString() << Lines{{0, "Atoll"}, {41, "3:1:2"}, {42, "1:1:1,MSG=Ours"}, {81, theirs80}} << 0;
        // The first Ctrl+S comes while the undone choice has left the conflicts open again, so it
        // must neither write nor close. Only then can the redo and the second Ctrl+S produce
        // theirs' values.
        QTest::newRow("a choice undone, then redone")
            << keys({{Qt::Key_T, ctrlShift}, {Qt::Key_Z, ctrl}, {Qt::Key_S, ctrl}, {Qt::Key_Y, ctrl}, {Qt::Key_S, ctrl}})
            << QString() << Lines{{0, "Atoll"}, {41, "3:1:2"}, {42, "1:1:1,MSG=Theirs"}, {81, theirs80}} << 0;
        // Undoing brings the conflicts back, so quitting has to ask first. MERGED stays as it was
        // and the status 1 tells git that the file is not settled.
        QTest::newRow("quit with conflicts left") << keys({{Qt::Key_T, ctrlShift}, {Qt::Key_Z, ctrl}, {Qt::Key_Q, ctrl}})
                                                  << QStringLiteral("Quit") << Lines() << 1;
        QTest::newRow("quit settled, then written") << keys({{Qt::Key_O, ctrlShift}, {Qt::Key_Q, ctrl}})
                                                    << QStringLiteral("Save")
                                                    << Lines{{0, "Reef"}, {41, "0:1:2"}, {42, "1:1:1,MSG=Ours"}, {81, theirs80}}
                                                    << 0;
        // Settling every conflict is not enough for status 0: without a write the result is lost,
        // so this ends like an unsettled merge.
        QTest::newRow("quit settled, not written")
            << keys({{Qt::Key_O, ctrlShift}, {Qt::Key_Q, ctrl}}) << QStringLiteral("Quit") << Lines() << 1;
    }

    void settledByKeys()
    {
        QFETCH(QTestEventList, keys);
        QFETCH(QString, answer);
        QFETCH(Lines, merged);
        QFETCH(int, status);
        const MergeFiles given = conflict();
        // Read before the window exists, so that it holds what the driver left and not something
        // the window wrote.
        const QByteArray before = fileBytes(given.merged);
        frmMerge window(given, SideNames());
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Checked before any key is sent: a row that started with a conflict already settled could
        // pass for the wrong reason.
        QCOMPARE(window.windowTitle(), QStringLiteral("island.cms \u2013 3 of 3 conflicts left"));
        // Queued only for rows that expect a question. With no box to come, the timer would find
        // no modal widget and fail the run.
        if (!answer.isEmpty())
            answerNextBox(answer);
        keys.simulate(&window);
        // Handles events until the window is hidden or the time is up, as closing need not be done
        // when the last key returns. Status and file are read only after that.
        QTRY_VERIFY(!window.isVisible());
        QCOMPARE(window.exitStatus(), status);
        QCOMPARE(fileBytes(given.merged), merged.isEmpty() ? before : island(merged));
    }

    // The window and a frame's title bar within a screen of 1280 x 800.
    void fitsTheScreen()
    {
        frmMerge window(conflict(), SideNames());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The height stops at 770 to leave 30 of the 800 pixels for the title bar, which height()
        // does not count.
        QVERIFY2(window.width() <= 1280 && window.height() <= 770,
                 qPrintable(QStringLiteral("%1 x %2").arg(window.width()).arg(window.height())));
        // Closing with conflicts left asks a question, and close() would wait for its answer for
        // ever without this.
        answerNextBox(QStringLiteral("Quit"));
        window.close();
    }

    // Tab leads from the result map through every control and back, past the
    // table in one step; each control's key reaches it, none taken by a menu.
    void everyControlByKeys()
    {
        frmMerge window(conflict(), SideNames());
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto *result = window.findChild<MergeMapView *>();
        QCOMPARE(QApplication::focusWidget(), result);
        QStringList reached;
        // The limit only ends the loop if focus never comes back to the map. Nine controls and the
        // step back to the map take ten presses, so twelve are enough.
        for (int k = 0; k < 12; ++k) {
            // The key goes to the widget that has the focus at that moment, as a real Tab would,
            // so a control that swallows Tab shows up as a repeated name.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            if (QApplication::focusWidget() == result)
                break;
            reached << QApplication::focusWidget()->objectName();
        }
        // Save and finish, greyed while conflicts are left, takes no focus.
        QCOMPARE(reached, (QStringList{QStringLiteral("fields"), QStringLiteral("tile"), QStringLiteral("walkable"),
                                       QStringLiteral("layer"), QStringLiteral("event"), QStringLiteral("name"),
                                       QStringLiteral("conflicts"), QStringLiteral("previous"), QStringLiteral("next")}));
        QCOMPARE(QApplication::focusWidget(), result);
        const std::pair<Qt::Key, QString> mnemonics[] = {{Qt::Key_I, QStringLiteral("tile")},
                                                         {Qt::Key_W, QStringLiteral("walkable")},
                                                         {Qt::Key_L, QStringLiteral("layer")},
                                                         {Qt::Key_V, QStringLiteral("event")},
                                                         {Qt::Key_N, QStringLiteral("name")}};
        for (const auto &[key, name] : mnemonics) {
            // Sent to the window and not to the control, so the focus can only move if the window
            // itself acts on the key.
            QTest::keyClick(&window, key, Qt::AltModifier);
            QCOMPARE(QApplication::focusWidget()->objectName(), name);
        }
    }

    // What the design's editor cannot do to a cell: an empty cell's layer, an event typed whole.
    void fieldsAreTyped()
    {
        const MergeFiles given = conflict();
        frmMerge window(given, SideNames());
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto *result = window.findChild<MergeMapView *>();
        // Selects cell 40 by clicking the middle of its square; the fields typed below then belong
        // to it. Its line in the file is 41.
        QTest::mouseClick(result, Qt::LeftButton, {}, CellRect(TilePosition(40)).center());
        auto *tile = window.findChild<QComboBox *>(QStringLiteral("tile"));
        tile->setFocus();
        QTest::keyClick(tile, Qt::Key_End); // Empty, the last
        auto *layer = window.findChild<QSpinBox *>(QStringLiteral("layer"));
        layer->setFocus();
        // Selects the old number first, so the 7 replaces it instead of being added to its digits.
        QTest::keyClick(layer, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(layer, QStringLiteral("7"));
        auto *event = window.findChild<QLineEdit *>(QStringLiteral("event"));
        auto *name = window.findChild<QLineEdit *>(QStringLiteral("name"));
        event->setFocus();
        QTest::keyClicks(event, QStringLiteral("MSG=Typed <b>here</b>"));
        // Return hands the typed text over to the merge before the focus moves to the name.
        QTest::keyClick(event, Qt::Key_Return);
        name->setFocus();
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("Typed isle"));
        QTest::keyClick(name, Qt::Key_Return);
        // Typing settles a conflict as a choice does: cell 40's tile and the name are done, and
        // only cell 41's event is left.
        QCOMPARE(window.windowTitle(), QStringLiteral("island.cms \u2013 1 of 3 conflicts left"));
        // Takes ours only for what is still open, so the typed cell and name stay. Cell 40 becomes
        // "5:1:7" with the event: the empty tile is written as 5, the middle 1 is untouched and 7
        // is the typed layer. The tags in the event must come out as plain characters.
        QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
        QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
        QTRY_VERIFY(!window.isVisible());
        QCOMPARE(fileBytes(given.merged),
                 island({{0, "Typed isle"}, {41, "5:1:7,MSG=Typed <b>here</b>"}, {42, "1:1:1,MSG=Ours"}, {81, "0:1:1"}}));
    }

    // A typed text the map file cannot hold is told, and nothing is written.
    void aResultTheFileCannotHoldIsNotWritten()
    {
        const MergeFiles given = conflict();
        const QByteArray before = fileBytes(given.merged);
        frmMerge window(given, SideNames());
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto *event = window.findChild<QLineEdit *>(QStringLiteral("event"));
        event->setFocus();
        QTest::keyClicks(event, QStringLiteral("MSG="));
        // A character no key of the test's keyboard has, as an input method gives it.
        QTest::sendKeyEvent(QTest::Click, event, Qt::Key_unknown, QStringLiteral("\u2192"), Qt::NoModifier);
        QTest::keyClick(event, Qt::Key_Return);
        // Settles the conflicts, so that the character is the only thing left that can stop the
        // save.
        QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
        QString told;
        // Keeps the text of the box for the check after it. The box runs inside the key click
        // below, so the lambda has filled the captured variable by the time that click returns.
        QTimer::singleShot(0, [&told] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            told = box->text();
            box->accept();
        });
        QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(told, QStringLiteral("island.cms is not written: cell 0 (column 0, row 0, line 2): the event holds a "
                                      "character that a map file cannot hold."));
        QVERIFY(window.isVisible());
        QCOMPARE(fileBytes(given.merged), before);
        answerNextBox(QStringLiteral("Quit"));
        window.close();
        QCOMPARE(window.exitStatus(), 1);
    }

    // Versions that merge cleanly: nothing to settle, and the merge written as it is.
    void aMergeWithoutConflicts()
    {
        // The sides change different cells, 20 and 80, so both changes are taken and no question
        // is left. Ctrl+S must work at once and still end with status 0.
        const MergeFiles given = files(m_island, island({{21, "0:1:1"}}), island({{81, "0:1:1"}}));
        frmMerge window(given, SideNames());
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QCOMPARE(window.windowTitle(), QStringLiteral("island.cms \u2013 no conflicts"));
        QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
        QTRY_VERIFY(!window.isVisible());
        QCOMPARE(window.exitStatus(), 0);
        QCOMPARE(fileBytes(given.merged), island({{21, "0:1:1"}, {81, "0:1:1"}}));
    }

    // A write that fails for real (past the file size limit) is told, and the file keeps its bytes.
    void aFailedWriteLeavesTheFile()
    {
        const MergeFiles given = conflict();
        const QByteArray before = fileBytes(given.merged);
        frmMerge window(given, SideNames());
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::keyClick(&window, Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
        rlimit limit{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &limit), 0);
        // Only the soft limit is lowered. The hard limit stays, because a process without
        // privileges could not raise it again and the limit could not be put back. Cells 0 to 80
        // alone, with lines such as "0:1:1" and their line ends, take 567 bytes, so a whole map
        // does not fit into 256.
        const rlimit small{256, limit.rlim_max};
        // Going past the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets
        // the write return an error that the window can report.
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        QString told;
        QTimer::singleShot(0, [&told] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            told = box->text();
            box->accept();
        });
        QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
        // Limit and signal are put back before the first check on the result: a failed check
        // returns at once and would leave the limit in force for the tests after this one.
        setrlimit(RLIMIT_FSIZE, &limit);
        std::signal(SIGXFSZ, previous);
        // Only the start is compared, as the reason after it is the system's own text.
        QVERIFY2(told.startsWith(QStringLiteral("island.cms could not be written: ")), qPrintable(told));
        QVERIFY(window.isVisible());
        QCOMPARE(fileBytes(given.merged), before);
        answerNextBox(QStringLiteral("Quit"));
        window.close();
        QCOMPARE(window.exitStatus(), 1);
    }

    // A map another program changed while the window was open is replaced only when the user says so.
    void aMapChangedMeanwhileIsKeptUnlessReplaced()
    {
        const MergeFiles given = conflict();
        frmMerge window(given, SideNames());
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Written after the window was built, so the file no longer holds what the window found
        // there. The text is in neither side, which makes it plain below whose bytes are in the
        // file.
        const QByteArray other = island({{42, "1:1:1,MSG=Edited elsewhere"}});
        writeFile(given.merged, other);
        QTest::keyClick(&window, Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
        // Keeping the other program's map must leave the window open with its choices, since the
        // second save below relies on the conflicts still being settled.
        answerNextBox(QStringLiteral("Keep"));
        QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
        QVERIFY(window.isVisible());
        QCOMPARE(fileBytes(given.merged), other);
        // The box took the focus; the button needs none.
        answerNextBox(QStringLiteral("Replace"));
        QTest::mouseClick(window.findChild<QToolButton *>(QStringLiteral("finish")), Qt::LeftButton);
        QTRY_VERIFY(!window.isVisible());
        QCOMPARE(window.exitStatus(), 0);
        // Theirs for each conflict, plus the changes that only theirs made, is theirs' file byte
        // for byte.
        QCOMPARE(fileBytes(given.merged), island(Theirs));
    }

    // A map added on both sides has no base: nothing to take from it, the rest as the sides give it.
    void aMapAddedOnBothSides()
    {
        // Without a base nobody can tell which side changed a line, so a difference that merged by
        // itself before now needs a choice: four conflicts instead of three.
        const MergeFiles given = files({}, island(Ours), island(Theirs));
        frmMerge window(given, SideNames());
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QCOMPARE(window.windowTitle(), QStringLiteral("island.cms \u2013 4 of 4 conflicts left"));
        // Both ways of taking the base, for all and for one conflict, must do nothing here, so the
        // title keeps its count.
        QTest::keyClick(&window, Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier);
        QTest::keyClick(&window, Qt::Key_1, Qt::ControlModifier);
        QCOMPARE(window.windowTitle(), QStringLiteral("island.cms \u2013 4 of 4 conflicts left"));
        QTest::keyClick(&window, Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
        QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
        QTRY_VERIFY(!window.isVisible());
        QCOMPARE(window.exitStatus(), 0);
        QCOMPARE(fileBytes(given.merged), island(Theirs));
    }

    // A cell or the name that MERGED holds otherwise than the merge gives was settled by hand.
    void whatWasSettledByHandIsKept()
    {
        // Only cell 41 differs from the merge without choices; the name and cell 40 hold what that
        // merge gives anyway. One conflict therefore counts as settled and two are left, and
        // taking theirs for the rest must not touch "MSG=Both".
        const Lines byHand{{0, "Reef"}, {41, "0:1:2"}, {42, "1:1:1,MSG=Both"}, {81, "0:1:1"}};
        const MergeFiles given = files(m_island, island(Ours), island(Theirs), island(byHand));
        frmMerge window(given, SideNames());
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QCOMPARE(window.windowTitle(), QStringLiteral("island.cms \u2013 2 of 3 conflicts left"));
        QTest::keyClick(&window, Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
        QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
        QTRY_VERIFY(!window.isVisible());
        QCOMPARE(fileBytes(given.merged), island({{0, "Atoll"}, {41, "3:1:2"}, {42, "1:1:1,MSG=Both"}, {81, "0:1:1"}}));
    }

    // A version that is no map is named as base, ours or theirs; a readable one is taken whole, or
    // nothing is written.
    void aVersionThatIsNoMap_data()
    {
        QTest::addColumn<int>("broken"); // 0 base, 1 ours, 2 theirs
        QTest::addColumn<QString>("why");
        QTest::addColumn<QString>("press");
        QTest::addColumn<QByteArray>("merged"); // none: MERGED as it was
        QTest::addColumn<int>("status");
        const QString markers = QStringLiteral("The file holds git conflict markers at line 2.");
        // A side taken whole is not merged: cell 40 stays "0:1:1" as in ours, without theirs'
        // layer 2.
        QTest::newRow("base, ours taken") << 0 << QStringLiteral("base (island_BASE_1.cms): ") + markers
                                          << QStringLiteral("Take ours whole") << island(Ours) << 0;
        QTest::newRow("ours, theirs taken") << 1 << QStringLiteral("ours (island_LOCAL_1.cms): ") + markers
                                            << QStringLiteral("Take theirs whole") << island(Theirs) << 0;
        QTest::newRow("theirs, quit") << 2 << QStringLiteral("theirs (island_REMOTE_1.cms): ") + markers
                                      << QStringLiteral("Quit, leave it unmerged") << QByteArray() << 1;
    }

    void aVersionThatIsNoMap()
    {
        QFETCH(int, broken);
        QFETCH(QString, why);
        QFETCH(QString, press);
        QFETCH(QByteArray, merged);
        QFETCH(int, status);
        // In the order of the "broken" column, so that its number picks the version to spoil.
        QByteArray versions[] = {m_island, island(Ours), island(Theirs)};
        versions[broken] = "Island\r\n<<<<<<< ours\r\n1:1:1\r\n=======\r\n0:1:1\r\n>>>>>>> theirs\r\n";
        // MERGED is given, as no merge can be worked out from a broken version. Its text is no map
        // either, which shows clearly whether it was replaced.
        const MergeFiles given = files(versions[0], versions[1], versions[2], "MERGED as git left it");
        frmMerge window(given, SideNames());
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QStringList shown;
        for (const QLabel *label : window.findChildren<QLabel *>())
            shown.append(label->text());
        QVERIFY2(shown.contains(why), qPrintable(shown.join(u'|')));
        QStringList buttons;
        for (QPushButton *button : window.findChildren<QPushButton *>()) {
            buttons.append(button->text().remove(u'&'));
            // The loop goes on after the click, so that all buttons are counted below.
            if (buttons.last() == press)
                button->click();
        }
        // A broken base leaves both sides to take, so there are three buttons with quitting. A
        // broken side cannot be taken whole, which leaves two.
        QCOMPARE(buttons.size(), 3 - (broken == 0 ? 0 : 1));
        QTRY_VERIFY(!window.isVisible());
        QCOMPARE(window.exitStatus(), status);
        QCOMPARE(fileBytes(given.merged), merged.isNull() ? QByteArray("MERGED as git left it") : merged);
    }

    // Unsettled conflicts are outlined in magenta on the result and on each version, settled ones in green.
    void conflictsAreOutlined()
    {
        frmMerge window(conflict(), SideNames());
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const QList<MergeMapView *> views = window.findChildren<MergeMapView *>();
        QCOMPARE(views.size(), 4);
        // Reads one pixel of the outline from a picture of the view. The cell's size is found from
        // the view's width, as the views need not be drawn at the same scale. The picture is in
        // device pixels, hence the factor on a screen with a higher pixel ratio.
        auto outline = [](MergeMapView *view, qint16 cell) {
            const QImage image = view->grab().toImage();
            const int size = view->width() / MapColumns;
            const CellPosition at = TilePosition(cell);
            // The middle of the cell's top edge, inside the cell.
            return image.pixelColor(QPoint(at.column * size + size / 2, at.row * size + 1) * image.devicePixelRatio());
        };
        for (MergeMapView *view : views)
            QCOMPARE(outline(view, 41), QColor(255, 0, 255));
        // Two steps lead from the name past cell 40 to cell 41. Cell 40 is passed over unsettled,
        // so it must stay magenta while cell 41 turns green.
        QTest::keyClick(&window, Qt::Key_Down, Qt::AltModifier);
        QTest::keyClick(&window, Qt::Key_Down, Qt::AltModifier);
        QTest::keyClick(&window, Qt::Key_3, Qt::ControlModifier);
        for (MergeMapView *view : views) {
            QCOMPARE(outline(view, 41), QColor(0, 128, 0));
            QCOMPARE(outline(view, 40), QColor(255, 0, 255));
        }
        QCOMPARE(window.windowTitle(), QStringLiteral("island.cms \u2013 2 of 3 conflicts left"));
        answerNextBox(QStringLiteral("Quit"));
        window.close();
    }

    // What ours and theirs are, found in the git directory of a real repository with a conflict.
    void sidesAreNamedByTheOperation_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("ours");
        QTest::addColumn<QString>("theirs"); // %1: harbour's commit
        // Whether an explanation comes with the names. Only the rebase expects one: there git's
        // "ours" is the branch being rebased onto, and the user's own commit is "theirs".
        QTest::addColumn<bool>("note");
        QTest::newRow("merge") << QStringLiteral("merge") << QStringLiteral("Ours: main")
                               << QStringLiteral("Theirs: harbour") << false;
        QTest::newRow("cherry-pick") << QStringLiteral("cherry-pick") << QStringLiteral("Ours: main")
                                     << QStringLiteral("Theirs: the picked commit %1") << false;
        QTest::newRow("rebase") << QStringLiteral("rebase") << QStringLiteral("Ours: the upstream main")
                                << QStringLiteral("Theirs: your commit %1 of harbour") << true;
        QTest::newRow("none") << QString() << QStringLiteral("Ours") << QStringLiteral("Theirs") << false;
    }

    void sidesAreNamedByTheOperation()
    {
        QFETCH(QString, operation);
        QFETCH(QString, ours);
        QFETCH(QString, theirs);
        QFETCH(bool, note);
        QTemporaryDir repository;
        QVERIFY(repository.isValid());
        // FindSideNames() takes no path and git runs in the working directory, so the test moves
        // into the repository and has to come back.
        const QString before = QDir::currentPath();
        QDir::setCurrent(repository.path());
        // Points git at a settings file that does not exist, and the next line leaves out the
        // system's, so that the settings of whoever runs the test cannot change how git behaves
        // here.
        qputenv("GIT_CONFIG_GLOBAL", QFile::encodeName(repository.filePath(QStringLiteral(".gitconfig"))));
        qputenv("GIT_CONFIG_NOSYSTEM", "1");
        // The arguments are split at each space, so none may contain one; the commit messages are
        // single words for that reason. The exit status is not looked at, since a merge that stops
        // on a conflict reports failure, which is what the test needs.
        auto git = [](const QString &arguments) {
            QProcess process;
            process.start(QStringLiteral("git"), arguments.split(u' '));
            process.waitForFinished();
            return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
        };
        auto commit = [&](const QByteArray &text, const QString &message) {
            writeFile(QStringLiteral("notes.txt"), text);
            git(QStringLiteral("commit -qam ") + message);
        };
        git(QStringLiteral("init -q -b main"));
        git(QStringLiteral("config user.name Tester"));
        git(QStringLiteral("config user.email tester@example.org"));
        writeFile(QStringLiteral("notes.txt"), "base\n");
        // "commit -a" takes in only files that git already tracks, so the first version has to be
        // added by hand.
        git(QStringLiteral("add notes.txt"));
        commit("base\n", QStringLiteral("base"));
        git(QStringLiteral("checkout -q -b harbour"));
        commit("harbour\n", QStringLiteral("harbour"));
        git(QStringLiteral("checkout -q main"));
        // Both branches now replace the same single line of the base, so each of the operations
        // below stops with a conflict.
        commit("main\n", QStringLiteral("main"));
        // A rebase is started from the branch that moves, so harbour is checked out first. Merge
        // and cherry-pick run from main, where the last commit left the repository.
        if (operation == QStringLiteral("rebase")) {
            git(QStringLiteral("checkout -q harbour"));
            git(QStringLiteral("rebase main"));
        } else if (!operation.isEmpty()) {
            git(operation + QStringLiteral(" harbour"));
        }
        // While a rebase is stopped, the branch still points at its old commit, so this gives the
        // commit being applied: its short hash and its subject in curly quotes. The rows without
        // %1 are left unchanged by arg().
        const QString picked = git(QStringLiteral("log -1 --format=%h harbour")) + QStringLiteral(" \u201charbour\u201d");
        const SideNames names = FindSideNames();
        // Done before the checks, which may return early, and before the repository's directory is
        // deleted under the process.
        QDir::setCurrent(before);
        QCOMPARE(names.ours, ours);
        QCOMPARE(names.theirs, theirs.arg(picked));
        QCOMPARE(!names.note.isEmpty(), note);
    }
};

// Creates the QApplication that widgets need before any test runs.
QTEST_MAIN(tst_MergeWindow)
#include "tst_mergewindow.moc"
