/*
 * Drives a frmMain window's canvas with scripted mouse events and checks the resulting cells,
 * status labels, shapes and image pixels. play sends the events; results are read back from the
 * global Map and from the window's own widgets. Map outlives a window, so a test builds its
 * frmMain before it changes cells, and the expectations rely on a new window starting with an
 * empty map. A move picks the current cell and refreshes the labels, a press paints or erases that
 * cell, and a release selects it.
 */
#include "editor/canvas.h"
#include "editor/frmmain.h"
#include "map/currentmap.h"
#include "testsupport.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

// Lets MapCell be a test data column for QFETCH. The macro specialises a Qt template, so it must
// stay outside the unnamed namespace below.
Q_DECLARE_METATYPE(MapCell)

namespace {

// Pointer scripts: "m30,50" moves with no button, "m30,50/L" with the left
// button held (L, R, M or a combination such as LR), "pL" and "rL" press and
// release a button. Positions are drawing-area pixels; presses and releases
// happen far from the last move, since only the last move may count.
Qt::MouseButtons buttonsOf(const QString &codes)
{
    // The letters are looked up one by one, so their order does not matter and an empty string
    // gives no button.
    Qt::MouseButtons buttons;
    if (codes.contains(u'L'))
        buttons |= Qt::LeftButton;
    if (codes.contains(u'R'))
        buttons |= Qt::RightButton;
    if (codes.contains(u'M'))
        buttons |= Qt::MiddleButton;
    return buttons;
}

// The canvas widget's pixel at drawing-area pixel (x, y).
QPoint onCanvas(int x, int y)
{
    return Canvas::drawingArea().topLeft() + QPoint(x, y);
}

// held follows presses and releases within one call and starts empty in the next. Moves ignore it
// and carry just the buttons named after their slash, so a drag must repeat them: "pL m60,50/L". A
// move may also claim a button that was never pressed.
void play(Canvas *canvas, const QString &script)
{
    Qt::MouseButtons held;
    for (const QString &step : script.split(u' ', Qt::SkipEmptyParts)) {
        const QString rest = step.mid(1);
        if (step.startsWith(u'm')) {
            const QStringList parts = rest.split(u'/');
            const QStringList xy = parts[0].split(u',');
            sendMouse(canvas, QEvent::MouseMove, onCanvas(xy[0].toInt(), xy[1].toInt()), Qt::NoButton,
                      parts.size() > 1 ? buttonsOf(parts[1]) : Qt::MouseButtons());
        } else {
            // The flags are cast to one button, so a press or release step should name a single
            // letter.
            const auto button = Qt::MouseButton(int(buttonsOf(rest)));
            const bool press = step.startsWith(u'p');
            // Qt reports the state after the change: a press includes its own button in the held
            // set and a release leaves it out.
            held = press ? held | button : held & ~button;
            sendMouse(canvas, press ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease, QPoint(300, 300), button,
                      held);
        }
    }
}

// "19=0,37=2": the cells that are not empty and their tile types.
QString paintedCells()
{
    // Cells are listed by index, not in the order they were painted, so expected strings must be
    // ascending: painting 20 and then 3 gives "3=0,20=0".
    QStringList cells;
    for (int i = 0; i < CellCount; ++i)
        if (Map[i].FXType != EmptyTile)
            cells << QStringLiteral("%1=%2").arg(i).arg(Map[i].FXType);
    return cells.join(u',');
}

// name is the widget's object name and must match a QLabel in the window, since findChild returns
// null otherwise.
QString label(const frmMain &window, const char *name)
{
    return window.findChild<QLabel *>(QLatin1String(name))->text();
}

} // namespace

class tst_Pointer : public QObject
{
    Q_OBJECT

private slots:
    // Cells are 23 pixels square in 18 columns and 16 rows, numbered row by row. For "m30,50" the
    // column is 30 / 23 = 1 and the row 50 / 23 = 2, so the cell is 2 * 18 + 1 = 37 and its corner
    // is (23, 46).
    void pointerScripts_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("painted");
        QTest::addColumn<QString>("tileLabel");
        QTest::addColumn<QString>("typeLabel");
        QTest::addColumn<QString>("selectedLabel");
        // shape1 is expected at the corner of the cell last moved to, shape2 at the corner of the
        // cell last released on, or (0, 0) before any release.
        QTest::addColumn<QPoint>("shape1");
        QTest::addColumn<QPoint>("shape2");

        QTest::newRow("hover only") << "m30,50" << "" << "Tile: 37" << "FXType: 5" << "Selected Tile: 0"
                                    << QPoint(23, 46) << QPoint(0, 0);
        QTest::newRow("press before any move paints cell 0")
            << "pL rL" << "0=0" << "Tile: 0" << "FXType: 5" << "Selceted Tile: 0" << QPoint(0, 0) << QPoint(0, 0);
        QTest::newRow("press paints the last move's cell, release selects it")
            << "m30,50 pL rL" << "37=0" << "Tile: 37" << "FXType: 5" << "Selceted Tile: 37" << QPoint(23, 46)
            << QPoint(23, 46);
        // The move to cell 38 fills the labels first and paints afterwards, so the type label
        // still shows 5, the value of an empty cell, although the map already holds 38=0.
        QTest::newRow("labels show a cell before it is painted")
            << "m30,50 pL m60,50/L" << "37=0,38=0" << "Tile: 38" << "FXType: 5" << "Selected Tile: 0"
            << QPoint(46, 46) << QPoint(0, 0);
        QTest::newRow("a move within a painted cell shows it painted")
            << "m30,50 pL m31,51/L rL" << "37=0" << "Tile: 37" << "FXType: 0" << "Selceted Tile: 37"
            << QPoint(23, 46) << QPoint(23, 46);
        // Division that truncates toward zero puts x from -22 to 22 in column 0. At -22,40 the
        // cell is 18; -23 falls outside, so that move changes nothing and the release still
        // selects 18.
        QTest::newRow("drag beyond the left edge keeps column 0 for 22 pixels")
            << "m30,10 pL m-22,40/L m-23,70/L rL" << "1=0,18=0" << "Tile: 18" << "FXType: 5" << "Selceted Tile: 18"
            << QPoint(0, 23) << QPoint(0, 23);
        QTest::newRow("drag above the top edge keeps row 0 for 22 pixels")
            << "m50,30 pL m80,-22/L m100,-23/L rL" << "3=0,20=0" << "Tile: 3" << "FXType: 5" << "Selceted Tile: 3"
            << QPoint(69, 0) << QPoint(69, 0);
        // 18 columns of 23 pixels end at 414, so x = 413 is still column 17 and gives cell 2 * 18
        // + 17 = 53, while 414 is ignored. There is no extra margin here as there is on the left.
        QTest::newRow("drag beyond the right edge stops at column 17")
            << "m400,30 pL m413,60/L m414,90/L rL" << "35=0,53=0" << "Tile: 53" << "FXType: 5"
            << "Selceted Tile: 53" << QPoint(391, 46) << QPoint(391, 46);
        // 16 rows end at 368: y = 367 is row 15, cell 15 * 18 + 1 = 271, and 368 is ignored.
        QTest::newRow("drag beyond the bottom edge stops at row 15")
            << "m10,360 pL m40,367/L m70,368/L rL" << "270=0,271=0" << "Tile: 271" << "FXType: 5"
            << "Selceted Tile: 271" << QPoint(23, 345) << QPoint(23, 345);
        QTest::newRow("left and right together neither paint nor erase")
            << "m30,30/LR m60,30/LR" << "" << "Tile: 20" << "FXType: 5" << "Selected Tile: 0" << QPoint(46, 23)
            << QPoint(0, 0);
        QTest::newRow("middle button does nothing but select")
            << "m30,30 pM m60,30/M rM" << "" << "Tile: 20" << "FXType: 5" << "Selceted Tile: 20" << QPoint(46, 23)
            << QPoint(46, 23);
        // Cells 19 and 20 are painted, then the press erases 20 and the move erases 19. The label
        // reads 0 because it was filled before 19 was erased.
        QTest::newRow("right button erases") << "m30,30 pL rL m60,30/L pR m30,30/R rR" << "" << "Tile: 19"
                                             << "FXType: 0" << "Selceted Tile: 19" << QPoint(23, 23) << QPoint(23, 23);
    }
    void pointerScripts()
    {
        QFETCH(QString, script);
        QFETCH(QString, painted);
        QFETCH(QString, tileLabel);
        QFETCH(QString, typeLabel);
        QFETCH(QString, selectedLabel);
        QFETCH(QPoint, shape1);
        QFETCH(QPoint, shape2);
        frmMain window;
        auto *canvas = window.findChild<Canvas *>(QStringLiteral("Picture1"));

        play(canvas, script);

        QCOMPARE(paintedCells(), painted);
        QCOMPARE(label(window, "lblTile"), tileLabel);
        QCOMPARE(label(window, "lblFXType"), typeLabel);
        QCOMPARE(label(window, "lblSelTile"), selectedLabel);
        QCOMPARE(canvas->shape1(), shape1);
        QCOMPARE(canvas->shape2(), shape2);
    }

    void paintStoresTheSettingsOfThePropertiesPanel_data()
    {
        QTest::addColumn<int>("tile");
        QTest::addColumn<bool>("walkable");
        // layerText is what is typed into the box and layer what the cell must store; they differ
        // for the empty box, which counts as 1.
        QTest::addColumn<QString>("layerText");
        QTest::addColumn<int>("layer");
        QTest::newRow("defaults") << 0 << false << "1" << 1;
        QTest::newRow("walkable water on layer 9") << 3 << true << "9" << 9;
        QTest::newRow("empty layer box gives layer 1") << 2 << true << "" << 1;
    }
    void paintStoresTheSettingsOfThePropertiesPanel()
    {
        QFETCH(int, tile);
        QFETCH(bool, walkable);
        QFETCH(QString, layerText);
        QFETCH(int, layer);
        frmMain window;
        window.SelectTile(qint16(tile));
        window.findChild<QAbstractButton *>(QStringLiteral("chkWalkable"))->setChecked(walkable);
        window.findChild<QLineEdit *>(QStringLiteral("txtLayer"))->setText(layerText);
        // Set before painting, so that the check below shows that a paint leaves the cell's event
        // alone.
        SetCellEvent(37, QStringLiteral("WARP=kept"));
        auto *canvas = window.findChild<Canvas *>(QStringLiteral("Picture1"));

        // The press does not refresh the labels. The last move stays inside cell 37 and makes them
        // show what was just stored.
        play(canvas, QStringLiteral("m30,50 pL rL m31,51"));

        QCOMPARE(Map[37].FXType, qint16(tile));
        QCOMPARE(Map[37].Walkable, qint16(walkable ? 1 : 0));
        QCOMPARE(Map[37].Layer, qint16(layer));
        QCOMPARE(Map[37].Event, QStringLiteral("WARP=kept"));
        QCOMPARE(label(window, "lblWalkable"), walkable ? QStringLiteral("Walkable: Yes") : QStringLiteral("Walkable: No"));
        QCOMPARE(label(window, "lblLayer"), QStringLiteral("Layer: %1/9").arg(layer));
    }

    void eraseKeepsTheEventAndRedrawsTheGrid()
    {
        frmMain window;
        auto *canvas = window.findChild<Canvas *>(QStringLiteral("Picture1"));
        // Paints cells 19 and 20. The neighbour is needed for the grid check at x = 46, where cell
        // 20 begins.
        play(canvas, QStringLiteral("m30,30 pL rL m60,30/L"));
        SetCellEvent(19, QStringLiteral("DAMAGE=3"));

        play(canvas, QStringLiteral("m30,30 pR rR m31,31"));

        QCOMPARE(Map[19].FXType, EmptyTile);
        QCOMPARE(Map[19].Walkable, qint16(0));
        QCOMPARE(Map[19].Layer, qint16(1));
        QCOMPARE(Map[19].Event, QStringLiteral("DAMAGE=3"));
        QCOMPARE(label(window, "lblEvent"), QStringLiteral("Event: Damage Point"));
        const QImage &image = CanvasImage(window);
        // Cell 19 covers pixels 23 to 45 both ways, so (30, 30) lies in its interior and must be
        // white again after the erase.
        QCOMPARE(image.pixel(30, 30), qRgb(255, 255, 255));
        QCOMPARE(image.pixel(23, 30), qRgb(0, 0, 0)); // the erased cell's own left line
        QCOMPARE(image.pixel(46, 30), qRgb(0, 0, 0)); // the line over the painted cell 20
    }

    // MapCell's first value drives the Walkable label, where 1 reads Yes and 0 or 7 read No. Layer
    // is shown as stored, even 12 of 9. An event is recognised by less than its full word, so
    // "WARNING" shows as WARP, but case matters.
    void statusLabelsDescribeTheCell_data()
    {
        QTest::addColumn<MapCell>("cell");
        QTest::addColumn<QString>("walkable");
        QTest::addColumn<QString>("layer");
        QTest::addColumn<QString>("event");
        QTest::newRow("empty") << MapCell() << "Walkable: No" << "Layer: 1/9" << "Event: None";
        QTest::newRow("message")
            << MapCell{1, 0, 3, QStringLiteral("MSG=hi")} << "Walkable: Yes" << "Layer: 3/9" << "Event: MSG";
        QTest::newRow("warp")
            << MapCell{0, 1, 2, QStringLiteral("WARNING")} << "Walkable: No" << "Layer: 2/9" << "Event: WARP";
        QTest::newRow("damage, odd values from a file")
            << MapCell{7, 2, 12, QStringLiteral("DAMP")} << "Walkable: No" << "Layer: 12/9" << "Event: Damage Point";
        QTest::newRow("unrecognised keeps the earlier event label")
            << MapCell{1, 3, 1, QStringLiteral("msg=hi")} << "Walkable: Yes" << "Layer: 1/9" << "Event: WARP";
    }
    void statusLabelsDescribeTheCell()
    {
        QFETCH(MapCell, cell);
        QFETCH(QString, walkable);
        QFETCH(QString, layer);
        QFETCH(QString, event);
        frmMain window;
        // Gives cell 0 a recognised event, so that the label already reads WARP when the pointer
        // reaches cell 1. The unrecognised case depends on that earlier text.
        SetCellEvent(0, QStringLiteral("WARP=x"));
        PutCell(1, cell);
        auto *canvas = window.findChild<Canvas *>(QStringLiteral("Picture1"));

        play(canvas, QStringLiteral("m5,5 m30,5"));

        QCOMPARE(label(window, "lblFXType"), QStringLiteral("FXType: %1").arg(cell.FXType));
        QCOMPARE(label(window, "lblWalkable"), walkable);
        QCOMPARE(label(window, "lblLayer"), layer);
        QCOMPARE(label(window, "lblEvent"), event);
    }

    // Moves posted before the press run inside the yields of the press's grid
    // redraw, each erasing and redrawing the grid in turn.
    void nestedErasesEndAsSequentialOnes()
    {
        // At 23 pixels a cell these moves paint cells 0, 1, 2, 3, 5, 6 and 7; cell 4 is skipped,
        // since 90 is in cell 3 and 120 in cell 5.
        auto paintRow = [](Canvas *canvas) {
            play(canvas, QStringLiteral("m5,5 pL m30,5/L m60,5/L m90,5/L m120,5/L m150,5/L m180,5/L rL"));
        };
        const QList<int> erased = {30, 60, 90, 120, 150};

        frmMain sequential;
        auto *canvas = sequential.findChild<Canvas *>(QStringLiteral("Picture1"));
        paintRow(canvas);
        play(canvas, QStringLiteral("m5,5 pR"));
        for (int x : erased)
            play(canvas, QStringLiteral("m%1,5/R").arg(x));
        play(canvas, QStringLiteral("rR"));
        // Both runs write to the same Map, so the first result is taken before the second window
        // is created.
        const auto sequentialMap = Map;
        const QImage sequentialImage = CanvasImage(sequential);

        frmMain nested;
        canvas = nested.findChild<Canvas *>(QStringLiteral("Picture1"));
        paintRow(canvas);
        // Sets cell 0 as current before anything is posted, so that the press itself erases cell 0
        // as in the sequential run.
        play(canvas, QStringLiteral("m5,5"));
        for (int x : erased)
            QCoreApplication::postEvent(canvas, new QMouseEvent(QEvent::MouseMove, onCanvas(x, 5),
                                                                canvas->mapToGlobal(onCanvas(x, 5)),
                                                                Qt::NoButton, Qt::RightButton, Qt::NoModifier));
        sendMouse(canvas, QEvent::MouseButtonPress, QPoint(300, 300), Qt::RightButton, Qt::RightButton);
        QCOMPARE(Map[6].FXType, EmptyTile); // erased inside the press, before it returned
        play(canvas, QStringLiteral("rR"));

        for (int i = 0; i < CellCount; ++i) {
            QCOMPARE(Map[i].FXType, sequentialMap[i].FXType);
            QCOMPARE(Map[i].Walkable, sequentialMap[i].Walkable);
            QCOMPARE(Map[i].Layer, sequentialMap[i].Layer);
        }
        // Cell 7 was painted at x = 180, which is not among the erased positions, so it alone
        // remains in both runs.
        QCOMPARE(paintedCells(), QStringLiteral("7=0"));
        QCOMPARE(CanvasImage(nested), sequentialImage);
    }
};

QTEST_MAIN(tst_Pointer)
#include "tst_pointer.moc"
