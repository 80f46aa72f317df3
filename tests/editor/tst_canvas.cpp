/*
 * Checks the main window's canvas pixel by pixel, and with it the tile palette, the fixed layout
 * and the status captions. Each test makes its own frmMain, while Map and MapName are global and
 * outlive it. A test acts through the window's methods or through mouse clicks, then compares the
 * canvas image, or a grab of the widget where markers and borders count, since those are not part
 * of the image.
 */
#include "editor/canvas.h"
#include "editor/frmmain.h"
#include "map/currentmap.h"
#include "render/tiles.h"
#include "widgets/palettetile.h"
#include "testsupport.h"

#include <QLabel>
#include <QTest>

namespace {

// Each cell owns the line on its left and the one on its top. With cells of 23 pixels the lines
// are at 0, 23, 46 and so on; the last column, x = 413, is no line, as 413 % 23 is 22.
bool onGridLine(int x, int y)
{
    return x % CellSize == 0 || y % CellSize == 0;
}

} // namespace

class tst_Canvas : public QObject
{
    Q_OBJECT

private slots:
    void startupDrawsTheGridOnAClearCanvas()
    {
        frmMain window;
        const QImage &image = CanvasImage(window);
        // 18 columns by 16 rows of 23-pixel cells, which makes 288 cells.
        QCOMPARE(image.size(), QSize(414, 368));
        // Taken from the palette, since the ground of a clear canvas follows the system's colours.
        const QRgb background = window.palette().color(QPalette::Base).rgb();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                QCOMPARE(image.pixel(x, y), onGridLine(x, y) ? qRgb(0, 0, 0) : background);
        for (const MapCell &cell : Map)
            QCOMPARE(cell.FXType, EmptyTile);
    }

    void tilesAndWhiteCellsCoverTheirGridLinesUntilTheNextGrid_data()
    {
        QTest::addColumn<int>("type");
        for (int type = 0; type < 4; ++type)
            QTest::addRow("tile %d", type) << type;
    }
    void tilesAndWhiteCellsCoverTheirGridLinesUntilTheNextGrid()
    {
        QFETCH(int, type);
        frmMain window;

        window.DrawTile(2, 3, qint16(type));
        // Cells are numbered row by row: column 2 of row 3 is 3 * 18 + 2 = 56.
        QCOMPARE(cellPixels(CanvasImage(window), 56), TilePicture(type));

        window.DrawEmpty(2, 3);
        QImage white(CellSize, CellSize, QImage::Format_RGB32);
        // DrawEmpty paints plain white, not the palette's ground, and covers the cell's grid lines
        // as a tile does.
        white.fill(Qt::white);
        QCOMPARE(cellPixels(CanvasImage(window), 56), white);

        window.DrawTile(2, 3, qint16(type));
        window.DrawGrid();
        const QImage cell = cellPixels(CanvasImage(window), 56);
        // DrawGrid puts back just the top row and left column of the cell; the other pixels must
        // still be the tile's.
        for (int y = 0; y < CellSize; ++y)
            for (int x = 0; x < CellSize; ++x)
                QCOMPARE(cell.pixel(x, y), x == 0 || y == 0 ? qRgb(0, 0, 0) : TilePicture(type).pixel(x, y));
    }

    void copiedPictureIgnoresThePaletteBorder()
    {
        frmMain window;
        // Tile 3 is drawn once while framed in the palette and once while not; both cells must get
        // the same bare picture.
        window.SelectTile(3);
        window.DrawTile(0, 0, 3);
        window.SelectTile(0);
        // Column 17 of row 15 is the last cell: 15 * 18 + 17 = 287.
        window.DrawTile(17, 15, 3);
        QCOMPARE(cellPixels(CanvasImage(window), 0), TilePicture(3));
        QCOMPARE(cellPixels(CanvasImage(window), 287), TilePicture(3));
    }

    void paletteClickMovesTheFrame_data()
    {
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<int>("selected");
        QTest::newRow("none") << QList<int>{} << 0;
        QTest::newRow("the selected one again") << QList<int>{0} << 0;
        QTest::newRow("another") << QList<int>{2} << 2;
        QTest::newRow("several") << QList<int>{3, 1, 1} << 1;
    }
    void paletteClickMovesTheFrame()
    {
        QFETCH(QList<int>, clicks);
        QFETCH(int, selected);
        frmMain window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // Clicks are made in the row's order, and the last one decides. Without any, the frame
        // must be on tile 0, where a new window starts.
        for (int k : clicks)
            QTest::mouseClick(window.findChild<PaletteTile *>(QStringLiteral("Tile%1").arg(k)), Qt::LeftButton);

        QCOMPARE(FramedTile(window), qint16(selected));
        for (int k = 0; k < 4; ++k) {
            auto *tile = window.findChild<PaletteTile *>(QStringLiteral("Tile%1").arg(k));
            QCOMPARE(tile->hasBorder(), k == selected);
            // Framed or not, the picture sits in the top-left corner of the tile's own image.
            QCOMPARE(tile->image(), TilePicture(k));
            const QImage shown = tile->grab().toImage();
            // An unframed corner shows the picture, whose colour varies by tile, so the test asks
            // only whether the pixel is black.
            QCOMPARE(QColor(shown.pixel(0, 0)) == QColor(Qt::black), k == selected);
            // The last pixel of the 25 x 25 tile lies outside the 23 x 23 picture: it belongs to
            // the frame or else shows the window's ground.
            QCOMPARE(shown.pixel(24, 24), k == selected ? qRgb(0, 0, 0) : window.palette().color(QPalette::Base).rgb());
        }
    }

    void markersAreDrawnAboveTheImageNeverIntoIt()
    {
        frmMain window;
        auto *canvas = window.findChild<Canvas *>(QStringLiteral("Picture1"));
        // The top-left corner of the cell in column 2 of row 1, as 2 * 23 = 46 and 1 * 23 = 23.
        canvas->moveShape1({46, 23});
        const QImage shown = canvas->grab().toImage();

        // Widget pixels are off the image's by the border.
        const QPoint area = Canvas::drawingArea().topLeft();
        QCOMPARE(shown.pixel(area + QPoint(46, 23)), qRgb(255, 0, 0));
        // The marker's far corner is a whole cell further on, so it lies on the grid lines of the
        // next column and row.
        QCOMPARE(shown.pixel(area + QPoint(46 + 23, 23 + 23)), qRgb(255, 0, 0));
        // The marker is an outline only: inside it the canvas shows through.
        QCOMPARE(shown.pixel(area + QPoint(46 + 5, 23 + 5)), window.palette().color(QPalette::Base).rgb());
        QCOMPARE(shown.pixel(area), qRgb(255, 0, 0)); // the selected-cell marker around cell 0
        QCOMPARE(shown.pixel(0, 0), qRgb(0, 0, 0));   // the border
        // At the same places the image itself still has its black grid line and clear ground.
        QCOMPARE(CanvasImage(window).pixel(46, 23), qRgb(0, 0, 0));
        QCOMPARE(CanvasImage(window).pixel(47, 24), window.palette().color(QPalette::Base).rgb());

        window.ClearCanvas();
        // Clearing the canvas empties the image and must not move the marker.
        QCOMPARE(canvas->shape1(), QPoint(46, 23));
    }

    void newMapClearsCellsButKeepsSelectionAndMarkers()
    {
        frmMain window;
        window.SelectTile(2);
        auto *canvas = window.findChild<Canvas *>(QStringLiteral("Picture1"));
        canvas->moveShape2({23, 0});
        window.DrawTile(1, 0, 2);
        // Drawing and storing the cell are separate calls; NewMap has to undo both the picture and
        // the contents.
        PutCell(1, {1, 2, 4, QStringLiteral("MSG=x")});
        SetMapName(QStringLiteral("kept"));

        window.NewMap();

        QCOMPARE(Map[1].FXType, EmptyTile);
        QVERIFY(Map[1].Event.isEmpty());
        QCOMPARE(MapName, QStringLiteral("kept"));
        QCOMPARE(FramedTile(window), qint16(2));
        QCOMPARE(canvas->shape2(), QPoint(23, 0));
        // Cell 1 spans x = 23 to 45, so this pixel was covered by the tile, and the next one
        // checked is on the cell's left grid line, which must be drawn again.
        QCOMPARE(CanvasImage(window).pixel(30, 5), window.palette().color(QPalette::Base).rgb());
        QCOMPARE(CanvasImage(window).pixel(23, 5), qRgb(0, 0, 0));
    }

    void layoutKeepsItsPlaceWhenTheWindowIsResized_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::newRow("status strip") << "picTop" << QRect(0, 0, 531, 17);
        // Two pixels wider and higher than the 414 x 368 image, to make room for the border.
        QTest::newRow("canvas") << "Picture1" << QRect(0, 16, 416, 370);
        QTest::newRow("tile 0") << "Tile0" << QRect(424, 32, 25, 25);
        QTest::newRow("tile 1") << "Tile1" << QRect(456, 32, 25, 25);
        QTest::newRow("tile 2") << "Tile2" << QRect(424, 64, 25, 25);
        QTest::newRow("tile 3") << "Tile3" << QRect(456, 64, 25, 25);
        QTest::newRow("flood") << "Command1" << QRect(424, 96, 57, 17);
        QTest::newRow("properties") << "Frame1" << QRect(424, 120, 97, 65);
        // geometry() is relative to a widget's parent, so the positions in these rows are not all
        // measured from the window's corner.
        QTest::newRow("walkable") << "chkWalkable" << QRect(8, 16, 57, 13);
        QTest::newRow("layer box") << "txtLayer" << QRect(48, 36, 41, 19);
    }
    void layoutKeepsItsPlaceWhenTheWindowIsResized()
    {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        frmMain window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The design size: as wide as the status strip and ending where the canvas does, at 16 +
        // 370 = 386.
        QCOMPARE(window.centralWidget()->size(), QSize(531, 386));
        window.resize(900, 700);
        // Polled, because the window system may apply a new size later than resize() returns.
        QTRY_COMPARE(window.size(), QSize(900, 700));
        QCOMPARE(window.findChild<QWidget *>(name)->geometry(), geometry);
    }

    // An ordinary resizable frame: smaller than the design size clips the
    // controls and moves none of them.
    void windowShrinksBelowItsDesignSize()
    {
        frmMain window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.resize(300, 200);
        QTRY_COMPARE(window.size(), QSize(300, 200));
        QCOMPARE(window.findChild<QWidget *>(QStringLiteral("Picture1"))->geometry(), QRect(0, 16, 416, 370));
        QCOMPARE(window.findChild<QWidget *>(QStringLiteral("Frame1"))->geometry(), QRect(424, 120, 97, 65));
    }

    void statusLabelsStartWithTheirTextsAndFitThem_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("x");
        QTest::addColumn<QString>("text");
        QTest::newRow("tile") << "lblTile" << 0 << "Tile: 0";
        QTest::newRow("selected") << "lblSelTile" << 48 << "Selected Tile: 0";
        QTest::newRow("type") << "lblFXType" << 128 << "FXType: 5";
        // The new-map test above leaves MapName as "kept", so this row also needs a new window to
        // begin with Noname again.
        QTest::newRow("name") << "lblName" << 184 << "Name: Noname";
        QTest::newRow("walkable") << "lblWalkable" << 264 << "Walkable: No";
        QTest::newRow("layer") << "lblLayer" << 336 << "Layer: 1/9";
        QTest::newRow("event") << "lblEvent" << 392 << "Event: None";
    }
    void statusLabelsStartWithTheirTextsAndFitThem()
    {
        QFETCH(QString, name);
        QFETCH(int, x);
        QFETCH(QString, text);
        // The window is never shown here, so the captions must already have their texts and widths
        // once it is constructed.
        frmMain window;
        auto *label = window.findChild<QLabel *>(name);
        QCOMPARE(label->text(), text);
        QCOMPARE(label->pos(), QPoint(x, 0));
        QCOMPARE(label->height(), 11);
        // The width follows the text while the height stays at 11, whatever the font would ask
        // for.
        QCOMPARE(label->width(), label->sizeHint().width());
        QCOMPARE(label->parentWidget()->objectName(), QStringLiteral("picTop"));
    }
};

QTEST_MAIN(tst_Canvas)
#include "tst_canvas.moc"
