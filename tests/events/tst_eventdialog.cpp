/*
 * Drives the event dialog through the main window: a cell gets an event text, the dialog is opened
 * by a direct call, a double-click or the menu, and its options, boxes, focus and stored result
 * are checked. Helper functions turn the dialog's state into strings and lists, which QCOMPARE can
 * print on failure. The window is new for each test, while the map is global and is set up with
 * SetCellEvent before the opening under test. Tests count on cells they have not set being without
 * an event, even where an earlier test wrote the same cell.
 */
#include "editor/frmmain.h"
#include "events/frmevent.h"
#include "map/currentmap.h"

#include "testsupport.h"

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <memory>

namespace {

// These lists and CreationTexts share one order, so an index stands for one kind of event in all
// three: 1 is txtWarp, Option2 and the script text. Tests turn an option into its box by this
// index.
const QStringList BoxNames{QStringLiteral("txtMsg"), QStringLiteral("txtWarp"), QStringLiteral("txtDamage")};
const QStringList OptionNames{QStringLiteral("Option1"), QStringLiteral("Option2"), QStringLiteral("Option3")};

// The boxes' contents on creation, as a text box hands them out.
const QStringList CreationTexts{QStringLiteral("[Message goes here]\n"), QStringLiteral("[Script goes here]\n"),
                                QStringLiteral("[Amount of \ndamage goes \nhere]\n")};

// The open event dialog, if any.
frmEvent *shownDialog()
{
    // value(0) gives null for an empty list, so the result also serves as the answer to whether a
    // dialog is open.
    return openToolWindows<frmEvent>().value(0);
}

// Event dialogs that exist, shown or not.
int dialogCount()
{
    // A closed dialog is gone from the screen at once but exists until its deletion is processed.
    // Tests therefore wait for this count with QTRY_COMPARE, while shownDialog() can be checked
    // right after the close.
    int count = 0;
    for (QWidget *window : QApplication::topLevelWidgets())
        count += qobject_cast<frmEvent *>(window) != nullptr;
    return count;
}

QPlainTextEdit *box(frmEvent *dialog, const QString &name)
{
    return dialog->findChild<QPlainTextEdit *>(name);
}

QString tileCaption(frmEvent *dialog)
{
    return dialog->findChild<QLabel *>(QStringLiteral("lblTile"))->text();
}

// Joins the names of the checked options, so a comparison with a single name also shows that no
// second one is checked: two would give "Option1,Option2" and none an empty string. enabledBoxes
// works the same way.
QString checkedOption(frmEvent *dialog)
{
    QStringList checked;
    for (const QString &name : OptionNames) {
        if (dialog->findChild<QRadioButton *>(name)->isChecked())
            checked << name;
    }
    return checked.join(u',');
}

QString enabledBoxes(frmEvent *dialog)
{
    QStringList enabled;
    for (const QString &name : BoxNames) {
        if (box(dialog, name)->isEnabled())
            enabled << name;
    }
    return enabled.join(u',');
}

QStringList boxTexts(frmEvent *dialog)
{
    QStringList texts;
    for (const QString &name : BoxNames)
        texts << box(dialog, name)->toPlainText();
    return texts;
}

// Replaces a box's text by typing the lines with Enter between them.
void typeLines(QPlainTextEdit *target, const QStringList &lines)
{
    // Select all and delete empty the box first. Enter goes between entries and not after the
    // last, so {"10", "and more", ""} leaves "10\nand more\n", and a list with one empty string
    // leaves the box empty.
    QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(target, Qt::Key_Delete);
    for (qsizetype k = 0; k < lines.size(); ++k) {
        if (k > 0)
            QTest::keyClick(target, Qt::Key_Return);
        QTest::keyClicks(target, lines[k]);
    }
}

void click(frmEvent *dialog, const QString &name)
{
    QTest::mouseClick(dialog->findChild<QAbstractButton *>(name), Qt::LeftButton);
}

// A pixel inside the cell, in canvas widget coordinates.
QPoint cellPixel(qint16 column, qint16 row)
{
    return Canvas::cellCentre({column, row});
}

} // namespace

class tst_EventDialog : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<frmMain> main;

    QWidget *canvas() { return main->findChild<QWidget *>(QStringLiteral("Picture1")); }

    void moveTo(int column, int row)
    {
        sendMouse(canvas(), QEvent::MouseMove, cellPixel(column, row), Qt::NoButton, Qt::NoButton);
    }

    // What the system delivers for a left double-click: the first click's press
    // and release, then the second press as a double-click, and its release.
    void doubleClickCell(int column, int row)
    {
        const QPoint at = cellPixel(column, row);
        moveTo(column, row);
        sendMouse(canvas(), QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        sendMouse(canvas(), QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
        sendMouse(canvas(), QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
        sendMouse(canvas(), QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    }

    // The result can be a dialog that was open already, since a second opening moves it to the new
    // cell instead of creating another. It is null when none is open after the call.
    frmEvent *openFor(qint16 cell)
    {
        main->OpenEventDialog(cell);
        return shownDialog();
    }

private slots:
    void init()
    {
        main = std::make_unique<frmMain>();
        main->show();
        // Focus and activation need a window that is really on screen, and show() alone does not
        // wait for that.
        QVERIFY(QTest::qWaitForWindowExposed(main.get()));
    }

    // Several tests leave their dialog open, and the dialog has no parent widget. Tests that
    // expect a dialogCount() of 0 or 1 therefore rely on it being gone together with the main
    // window.
    void cleanup() { main.reset(); }

    void freshDialogIsAFixedToolWindowWithFocusOnAdd()
    {
        frmEvent *dialog = openFor(0);
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Add Event"));
        QCOMPARE(dialog->size(), QSize(103, 228));
        QVERIFY(!dialog->parentWidget());
        QVERIFY(dialog->windowFlags().testFlag(Qt::Tool));
        // The focus arrives once the window system has activated the dialog, so the check is
        // repeated for a while.
        QTRY_COMPARE(QApplication::focusWidget(), dialog->findChild<QPushButton *>(QStringLiteral("cmdAdd")));
    }

    void openings_data()
    {
        QTest::addColumn<QString>("event");
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("payload");

        // The payload is what follows the first "=", so "WARP=a=b" gives "a=b"; without "=" the
        // whole text is the payload. WARNING and WARP share just their first three letters, and
        // both open as a warp. CR LF in the event becomes a plain line break in the box.
        QTest::newRow("no event") << "" << "Option1" << CreationTexts[0];
        QTest::newRow("message with line break") << "MSG=Hello\r\nthere" << "Option1" << "Hello\nthere";
        QTest::newRow("empty message") << "MSG=" << "Option1" << "";
        QTest::newRow("message without =") << "MSG" << "Option1" << "MSG";
        QTest::newRow("warp with second =") << "WARP=a=b" << "Option2" << "a=b";
        QTest::newRow("WARNING is a warp") << "WARNING" << "Option2" << "WARNING";
        QTest::newRow("damage") << "DAMAGE=10" << "Option3" << "10";
    }
    // The selected kind's box holds the payload and is the only one enabled;
    // the other boxes keep their creation texts.
    void openings()
    {
        QFETCH(QString, event);
        QFETCH(QString, option);
        QFETCH(QString, payload);
        SetCellEvent(77, event);

        frmEvent *dialog = openFor(77);

        QVERIFY(dialog);
        QCOMPARE(tileCaption(dialog), QStringLiteral("Tile: 77"));
        QCOMPARE(dialog->iIndex, qint16(77));
        QCOMPARE(checkedOption(dialog), option);
        const qsizetype kind = OptionNames.indexOf(option);
        QCOMPARE(enabledBoxes(dialog), BoxNames[kind]);
        QStringList expected = CreationTexts;
        // One entry is replaced, so the comparison also proves that the two other boxes were left
        // as created.
        expected[kind] = payload;
        QCOMPARE(boxTexts(dialog), expected);
        // Opening reads the event without rewriting it; the CR LF of the second row, for example,
        // must still be there.
        QCOMPARE(Map[77].Event, event);
    }

    void unrecognisedTextOpensNothing_data()
    {
        QTest::addColumn<QString>("event");
        // The rows show that case matters, that two letters are too few and that a known word
        // further along in the text does not count.
        QTest::newRow("lower case") << "msg=hi";
        QTest::newRow("shorter than three") << "MS";
        QTest::newRow("other word") << "Hello=MSG";
    }
    // Neither the double-click nor the menu creates the dialog for such a cell.
    void unrecognisedTextOpensNothing()
    {
        QFETCH(QString, event);
        SetCellEvent(20, event);

        // Column 2 of row 1 is cell 1 * 18 + 2 = 20. The double-click also selects that cell, so
        // the menu item after it goes by the same event text, and both ways of opening are tried.
        doubleClickCell(2, 1);
        main->findChild<QAction *>(QStringLiteral("mnuEvent"))->trigger();

        QCOMPARE(main->findChild<QLabel *>(QStringLiteral("lblSelTile"))->text(), QStringLiteral("Selceted Tile: 20"));
        QCOMPARE(dialogCount(), 0);
        QCOMPARE(Map[20].Event, event);
    }

    void unrecognisedTextLeavesOpenDialogAlone()
    {
        frmEvent *dialog = openFor(5);
        typeLines(box(dialog, QStringLiteral("txtMsg")), {QStringLiteral("typed")});
        SetCellEvent(9, QStringLiteral("msg=hi"));

        doubleClickCell(9, 0);

        QCOMPARE(shownDialog(), dialog);
        QCOMPARE(tileCaption(dialog), QStringLiteral("Tile: 5"));
        QCOMPARE(dialog->iIndex, qint16(5));
        QCOMPARE(box(dialog, QStringLiteral("txtMsg"))->toPlainText(), QStringLiteral("typed"));

        // Add has to go to cell 5, which the dialog still describes, although cell 9 is the one
        // clicked last.
        click(dialog, QStringLiteral("cmdAdd"));
        QCOMPARE(Map[5].Event, QStringLiteral("MSG=typed"));
        QCOMPARE(Map[9].Event, QStringLiteral("msg=hi"));
    }

    // A cell without event only moves the open dialog to that cell.
    void secondOpeningKeepsKindAndTexts()
    {
        frmEvent *dialog = openFor(5);
        click(dialog, QStringLiteral("Option2"));
        typeLines(box(dialog, QStringLiteral("txtWarp")), {QStringLiteral("to castle")});

        doubleClickCell(9, 0);

        QCOMPARE(shownDialog(), dialog);
        QCOMPARE(dialogCount(), 1);
        QCOMPARE(tileCaption(dialog), QStringLiteral("Tile: 9"));
        QCOMPARE(dialog->iIndex, qint16(9));
        QCOMPARE(checkedOption(dialog), QStringLiteral("Option2"));
        QCOMPARE(enabledBoxes(dialog), QStringLiteral("txtWarp"));
        QCOMPARE(boxTexts(dialog), (QStringList{CreationTexts[0], QStringLiteral("to castle"), CreationTexts[2]}));

        // The dialog stores into the cell it shows now: the warp typed while it was on cell 5 goes
        // to cell 9, and cell 5 stays empty.
        click(dialog, QStringLiteral("cmdAdd"));
        QCOMPARE(Map[9].Event, QStringLiteral("WARP=to castle"));
        QVERIFY(Map[5].Event.isEmpty());
    }

    void secondOpeningWithEventReplacesOnlyItsBox()
    {
        frmEvent *dialog = openFor(5);
        typeLines(box(dialog, QStringLiteral("txtMsg")), {QStringLiteral("kept")});
        SetCellEvent(6, QStringLiteral("DAMAGE=3"));

        QCOMPARE(openFor(6), dialog);

        QCOMPARE(tileCaption(dialog), QStringLiteral("Tile: 6"));
        QCOMPARE(checkedOption(dialog), QStringLiteral("Option3"));
        QCOMPARE(enabledBoxes(dialog), QStringLiteral("txtDamage"));
        // The typed message stays in its box although that box is now disabled, and the warp box
        // keeps its creation text.
        QCOMPARE(boxTexts(dialog), (QStringList{QStringLiteral("kept"), CreationTexts[1], QStringLiteral("3")}));
    }

    // Choosing a kind never touches the texts.
    void clickingAKindEnablesOnlyItsBox()
    {
        frmEvent *dialog = openFor(0);
        // A fresh dialog starts on Option1, so the first click is already a change. The order then
        // visits the other two options and ends with a jump from the first to the last.
        for (const QString &option : QStringList{QStringLiteral("Option3"), QStringLiteral("Option2"),
                                                 QStringLiteral("Option1"), QStringLiteral("Option3")}) {
            click(dialog, option);
            QCOMPARE(checkedOption(dialog), option);
            QCOMPARE(enabledBoxes(dialog), BoxNames[OptionNames.indexOf(option)]);
            QCOMPARE(boxTexts(dialog), CreationTexts);
        }
    }

    void addEventStores_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("option");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QString>("stored");

        // An empty option keeps the kind the dialog opened with. An empty list leaves the box's
        // text alone, while a list with one empty string clears it. The stored event is the kind's
        // word, "=" and the selected box's text with CR LF for line breaks, and it replaces the
        // old event whatever its kind.
        QTest::newRow("creation text") << "" << "" << QStringList() << "MSG=[Message goes here]\r\n";
        QTest::newRow("empty message") << "" << "" << QStringList{QStringLiteral("")} << "MSG=";
        QTest::newRow("warp replaces message") << "MSG=old" << "Option2" << QStringList() << "WARP=[Script goes here]\r\n";
        QTest::newRow("damage creation text")
            << "" << "Option3" << QStringList() << "DAMAGE=[Amount of \r\ndamage goes \r\nhere]\r\n";
        QTest::newRow("typed lines replace warp")
            << "WARP=x" << "Option3" << QStringList{QStringLiteral("10"), QStringLiteral("and more"), QStringLiteral("")}
            << "DAMAGE=10\r\nand more\r\n";
        QTest::newRow("prefilled message edited")
            << "MSG=Hi\r\nthere" << "" << QStringList{QStringLiteral("Hi"), QStringLiteral(""), QStringLiteral("all")}
            << "MSG=Hi\r\n\r\nall";
    }
    // Enter in a box starts a new line, stored as CR LF.
    void addEventStores()
    {
        QFETCH(QString, before);
        QFETCH(QString, option);
        QFETCH(QStringList, typed);
        QFETCH(QString, stored);
        SetCellEvent(12, before);
        frmEvent *dialog = openFor(12);
        if (!option.isEmpty())
            click(dialog, option);
        // The box is looked up from the option checked now, after any click on another kind,
        // because typing into a disabled box would change nothing.
        if (!typed.isEmpty())
            typeLines(box(dialog, BoxNames[OptionNames.indexOf(checkedOption(dialog))]), typed);

        click(dialog, QStringLiteral("cmdAdd"));

        QCOMPARE(Map[12].Event, stored);
        QVERIFY(!shownDialog());
        QTRY_COMPARE(dialogCount(), 0);
    }

    void closeButtonStoresNothing()
    {
        frmEvent *dialog = openFor(3);
        click(dialog, QStringLiteral("Option3"));
        typeLines(box(dialog, QStringLiteral("txtDamage")), {QStringLiteral("99")});

        dialog->close();

        QTRY_COMPARE(dialogCount(), 0);
        QVERIFY(Map[3].Event.isEmpty());
        // The earlier dialog has been deleted, so the pointer must be taken anew. Unlike a second
        // opening of a live dialog, this one starts from the creation texts, without the Option3
        // and the 99 of the closed one.
        dialog = openFor(3);
        QCOMPARE(checkedOption(dialog), QStringLiteral("Option1"));
        QCOMPARE(enabledBoxes(dialog), QStringLiteral("txtMsg"));
        QCOMPARE(boxTexts(dialog), CreationTexts);
    }

    // The first click of a double-click paints and selects the cell, then the
    // dialog opens for that same cell.
    void doubleClickPaintsSelectsAndOpens()
    {
        SetCellEvent(40, QStringLiteral("WARP=gate"));

        doubleClickCell(4, 2);

        // Column 4 of row 2 is cell 2 * 18 + 4 = 40. The paint changes its tile to the framed one
        // but leaves its event, which the dialog shows below.
        QCOMPARE(Map[40].FXType, FramedTile(*main));
        QCOMPARE(main->findChild<QLabel *>(QStringLiteral("lblSelTile"))->text(), QStringLiteral("Selceted Tile: 40"));
        frmEvent *dialog = shownDialog();
        QVERIFY(dialog);
        QCOMPARE(tileCaption(dialog), QStringLiteral("Tile: 40"));
        QCOMPARE(box(dialog, QStringLiteral("txtWarp"))->toPlainText(), QStringLiteral("gate"));
    }

    void menuOpensSelectedCell_data()
    {
        QTest::addColumn<bool>("clickFirst");
        QTest::addColumn<QString>("caption");
        // Cell 0 counts as selected before any click. Column 1 of row 2 is 2 * 18 + 1 = 37, while
        // the pointer's later place, column 5 of row 5, would give 95.
        QTest::newRow("before any click") << false << "Tile: 0";
        QTest::newRow("after a click on column 1, row 2") << true << "Tile: 37";
    }
    void menuOpensSelectedCell()
    {
        QFETCH(bool, clickFirst);
        QFETCH(QString, caption);
        if (clickFirst) {
            moveTo(1, 2);
            QTest::mouseClick(canvas(), Qt::LeftButton, {}, cellPixel(1, 2));
        }
        moveTo(5, 5); // the menu goes by the selected cell, not the one under the pointer

        main->findChild<QAction *>(QStringLiteral("mnuEvent"))->trigger();

        QVERIFY(shownDialog());
        QCOMPARE(tileCaption(shownDialog()), caption);
    }

    // Tab runs from the bottom up; it passes over the disabled boxes and, as in
    // any group of option buttons, stops only on the selected one.
    void tabOrderRunsBottomUp()
    {
        frmEvent *dialog = openFor(0);
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        // With Option2 chosen, txtWarp is the one enabled box, so the round has three stops: the
        // box, its option and cmdAdd.
        click(dialog, QStringLiteral("Option2"));
        dialog->findChild<QPushButton *>(QStringLiteral("cmdAdd"))->setFocus();
        QStringList visited;
        // Three presses of Tab go round once and the fourth shows that the round starts over. Each
        // key goes to the widget that has the focus at that moment, as a real key would.
        for (int k = 0; k < 4; ++k) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(visited, (QStringList{QStringLiteral("txtWarp"), QStringLiteral("Option2"), QStringLiteral("cmdAdd"),
                                       QStringLiteral("txtWarp")}));
    }

    void tabStopsOnTheSelectedOption_data()
    {
        QTest::addColumn<QString>("event");
        QTest::addColumn<QStringList>("visited");
        QTest::newRow("fresh dialog") << "" << QStringList{QStringLiteral("txtMsg"), QStringLiteral("Option1"),
                                                           QStringLiteral("cmdAdd"), QStringLiteral("txtMsg")};
        QTest::newRow("warp opened") << "WARP=x" << QStringList{QStringLiteral("txtWarp"), QStringLiteral("Option2"),
                                                                QStringLiteral("cmdAdd"), QStringLiteral("txtWarp")};
        QTest::newRow("damage opened") << "DAMAGE=1"
                                       << QStringList{QStringLiteral("txtDamage"), QStringLiteral("Option3"),
                                                      QStringLiteral("cmdAdd"), QStringLiteral("txtDamage")};
    }
    // The group is one stop, on its selected button, however it was selected;
    // the unselected buttons are passed over.
    void tabStopsOnTheSelectedOption()
    {
        QFETCH(QString, event);
        QFETCH(QStringList, visited);
        SetCellEvent(4, event);
        frmEvent *dialog = openFor(4);
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        // The sequence is counted from cmdAdd, so the first Tab has to wait until the focus is
        // there.
        QTRY_COMPARE(QApplication::focusWidget(), dialog->findChild<QPushButton *>(QStringLiteral("cmdAdd")));
        QStringList seen;
        for (int k = 0; k < visited.size(); ++k) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            seen << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(seen, visited);
        // The last Tab ended on the box at the start of the round, so going back has to lead
        // across the join to cmdAdd.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("cmdAdd"));
    }

    void otherDoubleClicksArePresses_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<qint16>("type");
        QTest::newRow("left opens, no second paint") << Qt::LeftButton << true << qint16(2);
        QTest::newRow("right erases again") << Qt::RightButton << false << EmptyTile;
        QTest::newRow("middle does nothing") << Qt::MiddleButton << false << qint16(2);
    }
    // Only a left double-click opens the dialog; the second press of any
    // other button is a press like the first.
    void otherDoubleClicksArePresses()
    {
        QFETCH(Qt::MouseButton, button);
        QFETCH(bool, opens);
        QFETCH(qint16, type);
        const QPoint at = cellPixel(3, 0);
        moveTo(3, 0);
        sendMouse(canvas(), QEvent::MouseButtonPress, at, button, button);
        sendMouse(canvas(), QEvent::MouseButtonRelease, at, button, Qt::NoButton);
        // Tile 2 is put into the cell between the two clicks, so the second press shows by itself.
        // The cell keeps 2 if that press did nothing and becomes EmptyTile if it erased again.
        // Walkable is passed back as it was.
        SetTileAndWalkable(3, 2, Map[3].Walkable);
        sendMouse(canvas(), QEvent::MouseButtonDblClick, at, button, button);
        sendMouse(canvas(), QEvent::MouseButtonRelease, at, button, Qt::NoButton);

        QCOMPARE(shownDialog() != nullptr, opens);
        QCOMPARE(Map[3].FXType, type);
    }
};

// The class with Q_OBJECT stands in this source file, so its moc output is included here, after
// the class it refers to.
QTEST_MAIN(tst_EventDialog)
#include "tst_eventdialog.moc"
