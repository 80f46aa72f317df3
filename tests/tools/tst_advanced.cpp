/*
 * Drives the Advanced Properties dialog from the main window's menu and checks it from outside:
 * control layout, tile pictures, the layer box filter, what Execute does to the map, closing and
 * reopening, and Tab order. Each test opens the dialog through the inherited main window, finds
 * controls by object name and works them mostly with simulated mouse and key events. Results are
 * read back from the controls, the canvas image or the global Map. Tests that press Execute first
 * fill the map with a known pattern, so the expected outcome can be worked out cell by cell.
 */
#include "dialogchecks.h"
#include "mainwindowtest.h"
#include "testsupport.h"
#include "tooltestsupport.h"

#include "tools/frmadvanced.h"
#include "widgets/fonts.h"

#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include <memory>

namespace {

// Every kind of cell a map can hold, the two that only a file can bring (4
// and -1) included; empty cells carry a flag and layer that an execution
// touching them would change.
void drawMixedMap(frmMain &window)
{
    const qint16 types[] = {0, 1, 2, 3, EmptyTile, 4, -1};
    for (qint16 i = 0; i < CellCount; ++i) {
        const qint16 type = types[i % 7];
        // The flag flips after each run of seven types, so a type meets both flags as the runs go
        // on, while layers repeat every nine cells and every fifth cell has an event. For i = 10
        // this gives flag 1, type 3, layer 2 and event WARP=10.
        PutCell(i, {qint16((i / 7) % 2), type, qint16(1 + i % 9), i % 5 == 0 ? QStringLiteral("WARP=%1").arg(i) : QString()});
        window.DrawCell(i);
    }
    // execute() checks that this name is still there after the button is pressed.
    SetMapName(QStringLiteral("Mixed"));
}

} // namespace

class tst_Advanced : public MainWindowTest
{
    Q_OBJECT

    frmAdvanced *open() { return openFromMenu<frmAdvanced>(*m_window, "mnuAdvProp"); }
    // Finds a control at any depth below the dialog. The result is null unless both the object
    // name and the widget type match, so the names used here must stay in step with the dialog's.
    template <class Widget = QWidget>
    static Widget *control(QWidget *dialog, const QString &name)
    {
        return dialog->findChild<Widget *>(name);
    }

private slots:
    void layout_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("text");
        // Rows run from top to bottom of the dialog, and the picture indexes 0 and 1 are crossed:
        // SelTile1 sits beside Options0. An empty text marks a picture box, for which layout()
        // skips the font check.
        QTest::newRow("SelTile(1)") << "SelTile1" << QRect(8, 8, 25, 25) << "";
        QTest::newRow("Options(0)") << "Options0" << QRect(40, 8, 57, 13) << "Include";
        QTest::newRow("SelTile(0)") << "SelTile0" << QRect(8, 40, 25, 25) << "";
        QTest::newRow("Options(1)") << "Options1" << QRect(40, 40, 57, 13) << "Include";
        QTest::newRow("SelTile(2)") << "SelTile2" << QRect(8, 72, 25, 25) << "";
        QTest::newRow("Options(2)") << "Options2" << QRect(40, 72, 57, 13) << "Include";
        QTest::newRow("SelTile(3)") << "SelTile3" << QRect(8, 104, 25, 25) << "";
        QTest::newRow("Options(3)") << "Options3" << QRect(40, 104, 57, 13) << "Include";
        QTest::newRow("Option1") << "Option1" << QRect(8, 136, 97, 13) << "Make UnWalkable";
        QTest::newRow("Option2") << "Option2" << QRect(8, 152, 97, 13) << "Make Walkable";
        QTest::newRow("Option3") << "Option3" << QRect(8, 168, 97, 13) << "Change Layer to";
        QTest::newRow("txtLayer") << "txtLayer" << QRect(8, 184, 97, 13) << "1";
        QTest::newRow("cmdExecute") << "cmdExecute" << QRect(8, 200, 97, 17) << "Execute";
    }
    void layout()
    {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(QString, text);
        frmAdvanced *dialog = open();
        verifyControlLayout(dialog, QStringLiteral("Advanced Properties"), {110, 221}, name, geometry, text);
        // A failed check inside a helper returns only from that helper, so the test has to stop
        // here itself before it uses the control.
        if (QTest::currentTestFailed())
            return;
        if (!text.isEmpty())
            QCOMPARE(control(dialog, name)->font().family(), MsSerif().family());
    }

    void pictureBoxesShowTheTilesInOrder()
    {
        frmAdvanced *dialog = open();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        // The position in this list is the tile type, so SelTile1 must show type 0 and SelTile0
        // type 1.
        const char *fromTop[] = {"SelTile1", "SelTile0", "SelTile2", "SelTile3"};
        for (int type = 0; type < 4; ++type) {
            const QImage shown = control(dialog, QLatin1String(fromTop[type]))->grab().toImage();
            // The box is 25 pixels square with a one-pixel black frame. The 23 by 23 area starting
            // at (1, 1) is the tile itself, and the two corner pixels checked below belong to the
            // frame.
            QCOMPARE(shown.convertToFormat(QImage::Format_RGB32).copy(1, 1, 23, 23), TilePicture(type));
            QCOMPARE(shown.pixelColor(0, 0), QColor(Qt::black));
            QCOMPARE(shown.pixelColor(24, 24), QColor(Qt::black));
        }
    }

    // The dialog's layer box takes the main window's key filter.
    void layerBoxFilter_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        // typeLayer() erases the opening 1 first, so a refused key leaves the box empty. With 34,
        // the 3 is accepted and the 4 is refused because the box already holds a digit.
        QTest::newRow("digit") << "5" << "5";
        QTest::newRow("zero") << "0" << "";
        QTest::newRow("letter") << "a" << "";
        QTest::newRow("second digit") << "34" << "3";
    }
    void layerBoxFilter()
    {
        QFETCH(QString, typed);
        QFETCH(QString, text);
        auto *box = control<QLineEdit>(open(), QStringLiteral("txtLayer"));
        typeLayer(box, typed);
        QCOMPARE(box->text(), text);
    }

    // Each row is executed twice: the second press must change nothing more.
    void execute_data()
    {
        // Each character of include stands for the Options box of the same index, so 1010 ticks
        // Options0 and Options2. changedTypes lists the tile types whose cells must change; when
        // it is empty, value plays no part.
        QTest::addColumn<QString>("include");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("layerText");
        QTest::addColumn<QString>("changedTypes");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("value");
        QTest::newRow("nothing included") << "0000" << "Option1" << "1" << "" << "walkable" << 0;
        QTest::newRow("water made unwalkable") << "0001" << "Option1" << "1" << "3" << "walkable" << 0;
        QTest::newRow("grass and snow made walkable") << "1010" << "Option2" << "1" << "02" << "walkable" << 1;
        QTest::newRow("every type made walkable") << "1111" << "Option2" << "1" << "0123" << "walkable" << 1;
        QTest::newRow("sand to layer 7") << "0100" << "Option3" << "7" << "1" << "layer" << 7;
        QTest::newRow("every type to layer 9") << "1111" << "Option3" << "9" << "0123" << "layer" << 9;
        // With no layer to apply, Execute must leave every cell alone. The next row shows that an
        // empty box does not hold back the walkable actions.
        QTest::newRow("emptied layer box") << "1111" << "Option3" << "" << "" << "layer" << 0;
        QTest::newRow("emptied layer box, walkable action") << "1000" << "Option1" << "" << "0" << "walkable" << 0;
    }
    void execute()
    {
        QFETCH(QString, include);
        QFETCH(QString, action);
        QFETCH(QString, layerText);
        QFETCH(QString, changedTypes);
        QFETCH(QString, field);
        QFETCH(int, value);
        drawMixedMap(*m_window);
        frmAdvanced *dialog = open();
        // The boxes start unticked, so one click ticks a box and those marked 0 are left as they
        // are.
        for (int t = 0; t < 4; ++t) {
            if (include[t] == u'1')
                QTest::mouseClick(control(dialog, QStringLiteral("Options%1").arg(t)), Qt::LeftButton);
        }
        QTest::mouseClick(control(dialog, action), Qt::LeftButton);
        typeLayer(control<QLineEdit>(dialog, QStringLiteral("txtLayer")), layerText);
        // Taken once the dialog is fully set and before the press, so any difference found later
        // comes from Execute.
        const auto before = Map;
        const QImage canvasBefore = CanvasImage(*m_window);

        QTest::mouseClick(control(dialog, QStringLiteral("cmdExecute")), Qt::LeftButton);

        for (int i = 0; i < CellCount; ++i) {
            MapCell expected = before[i];
            // The type is matched as whole text: -1 is not found in 0123, so such cells must stay
            // unchanged even when every box is ticked. The conditional picks which member is
            // assigned. In the row for sand, cell 1 goes from layer 2 to layer 7.
            if (changedTypes.contains(QString::number(expected.FXType)))
                (field == QLatin1String("walkable") ? expected.Walkable : expected.Layer) = qint16(value);
            const QString where = QStringLiteral("cell %1").arg(i);
            QVERIFY2(Map[i].FXType == expected.FXType, qPrintable(where));
            QVERIFY2(Map[i].Walkable == expected.Walkable, qPrintable(where));
            QVERIFY2(Map[i].Layer == expected.Layer, qPrintable(where));
            QVERIFY2(Map[i].Event == expected.Event, qPrintable(where));
        }
        // Tile types stay the same, so the canvas must match pixel for pixel.
        QCOMPARE(CanvasImage(*m_window), canvasBefore);
        QCOMPARE(MapName, QStringLiteral("Mixed"));

        const auto afterFirst = Map;
        QTest::mouseClick(control(dialog, QStringLiteral("cmdExecute")), Qt::LeftButton);
        for (int i = 0; i < CellCount; ++i) {
            QCOMPARE(Map[i].Walkable, afterFirst[i].Walkable);
            QCOMPARE(Map[i].Layer, afterFirst[i].Layer);
        }
    }

    // The status strip shows the new flag when it next describes the cell.
    void madeWalkableReadsYesInTheStatusStrip()
    {
        drawMixedMap(*m_window);
        frmAdvanced *dialog = open();
        QTest::mouseClick(control(dialog, QStringLiteral("Options3")), Qt::LeftButton);
        QTest::mouseClick(control(dialog, QStringLiteral("Option2")), Qt::LeftButton);
        QTest::mouseClick(control(dialog, QStringLiteral("cmdExecute")), Qt::LeftButton);

        // Cell 3 holds water and started unwalkable.
        QWidget *canvas = m_window->findChild<QWidget *>(QStringLiteral("Picture1"));
        // Moving the pointer over column 3 of row 0, with no button held, makes the main window
        // describe cell 3 again.
        sendMouse(canvas, QEvent::MouseMove, Canvas::cellCentre({3, 0}), Qt::NoButton, Qt::NoButton);
        QCOMPARE(m_window->findChild<QLabel *>(QStringLiteral("lblWalkable"))->text(), QStringLiteral("Walkable: Yes"));
    }

    void oneDialogThatStartsAfreshAfterClosing()
    {
        // QPointer turns null when the dialog is destroyed, which a plain pointer could not show.
        QPointer<frmAdvanced> first = open();
        QVERIFY(first);
        QTest::mouseClick(control(first, QStringLiteral("Options2")), Qt::LeftButton);
        QTest::mouseClick(control(first, QStringLiteral("Option3")), Qt::LeftButton);
        typeLayer(control<QLineEdit>(first, QStringLiteral("txtLayer")), QStringLiteral("4"));
        // Choosing the menu item again must give back the same window with its settings kept, not
        // a second one.
        QCOMPARE(open(), first.data());
        QVERIFY(control<QRadioButton>(first, QStringLiteral("Option3"))->isChecked());

        first->close();
        // Deletion may come only after events are processed, so this waits for it. Reopening
        // earlier could find the old dialog.
        QTRY_VERIFY(first.isNull());
        frmAdvanced *second = open();
        QVERIFY(second);
        for (int t = 0; t < 4; ++t)
            QVERIFY(!control<QCheckBox>(second, QStringLiteral("Options%1").arg(t))->isChecked());
        QVERIFY(control<QRadioButton>(second, QStringLiteral("Option1"))->isChecked());
        QVERIFY(!control<QRadioButton>(second, QStringLiteral("Option2"))->isChecked());
        QVERIFY(!control<QRadioButton>(second, QStringLiteral("Option3"))->isChecked());
        QCOMPARE(control<QLineEdit>(second, QStringLiteral("txtLayer"))->text(), QStringLiteral("1"));
    }

    void optionGroupIsOneTabStop_data()
    {
        QTest::addColumn<QString>("selected");
        // The two rows take the group from both ends: with Option1 selected, Backtab must skip the
        // buttons before reaching it, and with Option3 selected, those after leaving it.
        QTest::newRow("at opening") << "Option1";
        QTest::newRow("after a click") << "Option3";
    }
    // Backwards from the layer box, Tab reaches the group on its selected
    // button and passes over the others.
    void optionGroupIsOneTabStop()
    {
        QFETCH(QString, selected);
        frmAdvanced *dialog = open();
        QVERIFY(dialog);
        // Without an active window focusWidget() can be null, and the key events below are sent to
        // whatever it returns.
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        control<QRadioButton>(dialog, selected)->setChecked(true);
        control(dialog, QStringLiteral("txtLayer"))->setFocus();

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget()->objectName(), selected);
        // The second step must leave the group altogether and land on the last Include box.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Options3"));
    }
};

// Supplies main() with the QApplication that widgets need. The moc output is included after it
// because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(tst_Advanced)
#include "tst_advanced.moc"
