#include "editor/canvas.h"
#include "editor/frmmain.h"
#include "map/currentmap.h"
#include "render/tiles.h"
#include "widgets/palettetile.h"
#include "testsupport.h"

#include <QAction>
#include <QApplication>
#include <QPainter>
#include <QTest>

// On a screen with two device pixels per pixel every picture of the editor is
// enlarged by whole pixels: each pixel of a tile, of a grid line, of a border
// and of a marker becomes a 2 x 2 block of exactly its colour, with no
// smoothing at the edges and nothing shifted by half a pixel.

namespace {

constexpr int Ratio = 2;

void outline(QImage &picture, QRect rect, QColor colour)
{
    QPainter painter(&picture);
    painter.fillRect(rect.left(), rect.top(), rect.width(), 1, colour);
    painter.fillRect(rect.left(), rect.bottom(), rect.width(), 1, colour);
    painter.fillRect(rect.left(), rect.top(), 1, rect.height(), colour);
    painter.fillRect(rect.right(), rect.top(), 1, rect.height(), colour);
}

// The canvas at one device pixel per pixel: a black one-pixel border around
// the drawing area, and the two red 24 x 24 outlines above it.
QImage expectedCanvas(const Canvas &canvas)
{
    QImage expected(canvas.size(), QImage::Format_RGB32);
    expected.fill(Qt::black);
    const QPoint area = Canvas::drawingArea().topLeft();
    QPainter(&expected).drawImage(area, canvas.image());
    for (QPoint marker : {canvas.shape1(), canvas.shape2()})
        outline(expected, QRect(marker + area, QSize(24, 24)), Qt::red);
    return expected;
}

// A palette box at one device pixel per pixel: the picture in the top-left
// corner, or inside the one-pixel border when the tile is selected.
QImage expectedPaletteTile(const PaletteTile &tile, int type)
{
    QImage expected(tile.size(), QImage::Format_RGB32);
    expected.fill(tile.palette().color(QPalette::Base));
    const int inset = tile.hasBorder() ? 1 : 0;
    QPainter(&expected).drawImage(inset, inset, TilePicture(type));
    if (tile.hasBorder())
        outline(expected, expected.rect(), Qt::black);
    return expected;
}

// A picture box of the bulk-tool dialogs: the picture inside a flat
// one-pixel black border.
QImage expectedPictureBox(int type)
{
    QImage expected(CellSize + 2, CellSize + 2, QImage::Format_RGB32);
    expected.fill(Qt::black);
    QPainter(&expected).drawImage(1, 1, TilePicture(type));
    return expected;
}

QImage grabbed(QWidget *widget)
{
    const QPixmap pixmap = widget->grab();
    if (pixmap.devicePixelRatio() != Ratio)
        qFatal("the widget was grabbed at a device pixel ratio of %g", pixmap.devicePixelRatio());
    return pixmap.toImage().convertToFormat(QImage::Format_RGB32);
}

// Empty when every pixel of the picture became a 2 x 2 block of its colour in
// the grab; otherwise the first device pixel that differs.
QString differenceFromBlocks(const QImage &grab, const QImage &picture)
{
    if (grab.size() != picture.size() * Ratio)
        return QStringLiteral("grabbed %1 x %2 device pixels for %3 x %4 pixels")
            .arg(grab.width()).arg(grab.height()).arg(picture.width()).arg(picture.height());
    for (int y = 0; y < grab.height(); ++y)
        for (int x = 0; x < grab.width(); ++x)
            if (grab.pixel(x, y) != picture.pixel(x / Ratio, y / Ratio))
                return QStringLiteral("device pixel (%1, %2) is #%3, pixel (%4, %5) is #%6")
                    .arg(x).arg(y).arg(grab.pixel(x, y) & 0xffffff, 6, 16, QLatin1Char('0'))
                    .arg(x / Ratio).arg(y / Ratio).arg(picture.pixel(x / Ratio, y / Ratio) & 0xffffff, 6, 16,
                                                       QLatin1Char('0'));
    return {};
}

// The picture box SelTile(index) of the one dialog on screen.
QWidget *shownPictureBox(int index)
{
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->isVisible())
            if (auto *box = window->findChild<QWidget *>(QStringLiteral("SelTile%1").arg(index)))
                return box;
    return nullptr;
}

QPoint cellCentre(qint16 column, qint16 row)
{
    return Canvas::cellCentre({column, row});
}

// Moves the pointer onto a canvas position and clicks there. The events are
// sent to the canvas directly: at this ratio part of the window lies beyond
// the headless screen, where the window system would drop them.
void click(Canvas *canvas, QPoint at, Qt::MouseButton button)
{
    sendMouse(canvas, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    sendMouse(canvas, QEvent::MouseButtonPress, at, button, button);
    sendMouse(canvas, QEvent::MouseButtonRelease, at, button, Qt::NoButton);
}

} // namespace

class tst_HiDpi : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCOMPARE(qApp->devicePixelRatio(), qreal(Ratio));
    }

    // Cells painted and erased with the pointer, one palette tile after the other.
    void canvasPixelsBecomeBlocks_data()
    {
        QTest::addColumn<QList<QPoint>>("paintedCells");
        QTest::addColumn<QList<QPoint>>("erasedCells");
        QTest::newRow("new map with its grid") << QList<QPoint>() << QList<QPoint>();
        QTest::newRow("tiles, markers apart")
            << QList<QPoint>{{0, 0}, {1, 0}, {5, 3}, {17, 15}, {16, 15}} << QList<QPoint>{{9, 8}};
        QTest::newRow("tiles without grid lines")
            << QList<QPoint>{{3, 3}, {4, 3}, {3, 4}, {4, 4}} << QList<QPoint>();
    }
    void canvasPixelsBecomeBlocks()
    {
        QFETCH(QList<QPoint>, paintedCells);
        QFETCH(QList<QPoint>, erasedCells);
        frmMain window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *canvas = window.findChild<Canvas *>(QStringLiteral("Picture1"));
        QVERIFY(canvas);

        for (qsizetype k = 0; k < paintedCells.size(); ++k) {
            const QPoint cell = paintedCells[k];
            QTest::mouseClick(window.findChild<PaletteTile *>(QStringLiteral("Tile%1").arg(k % 4)), Qt::LeftButton);
            click(canvas, cellCentre(cell.x(), cell.y()), Qt::LeftButton);
            QCOMPARE(Map[GetTile(qint16(cell.x()), qint16(cell.y()))].FXType, qint16(k % 4));
        }
        for (QPoint cell : erasedCells)
            click(canvas, cellCentre(cell.x(), cell.y()), Qt::RightButton);

        const QString difference = differenceFromBlocks(grabbed(canvas), expectedCanvas(*canvas));
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    void paletteTilesBecomeBlocks_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("selected");
        for (int type = 0; type < 4; ++type) {
            QTest::addRow("tile %d framed", type) << type << type;
            QTest::addRow("tile %d plain", type) << type << (type + 1) % 4;
        }
    }
    void paletteTilesBecomeBlocks()
    {
        QFETCH(int, type);
        QFETCH(int, selected);
        frmMain window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.SelectTile(qint16(selected));
        auto *tile = window.findChild<PaletteTile *>(QStringLiteral("Tile%1").arg(type));
        QVERIFY(tile);
        QCOMPARE(tile->hasBorder(), type == selected);

        const QString difference = differenceFromBlocks(grabbed(tile), expectedPaletteTile(*tile, type));
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // SelTile(1) shows tile type 0 and SelTile(0) type 1 in both dialogs.
    void dialogPicturesBecomeBlocks_data()
    {
        QTest::addColumn<QString>("menuItem");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("type");
        for (const char *menuItem : {"mnuRndPattern", "mnuAdvProp"})
            for (int index = 0; index < 4; ++index)
                QTest::addRow("%s SelTile(%d)", menuItem, index)
                    << QString::fromLatin1(menuItem) << index << (index < 2 ? 1 - index : index);
    }
    void dialogPicturesBecomeBlocks()
    {
        QFETCH(QString, menuItem);
        QFETCH(int, index);
        QFETCH(int, type);
        frmMain window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *item = window.findChild<QAction *>(menuItem);
        QVERIFY(item);
        item->trigger();
        QWidget *picture = shownPictureBox(index);
        QVERIFY(picture);

        const QString difference = differenceFromBlocks(grabbed(picture), expectedPictureBox(type));
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }
};

// The scale factor has to be in place before the application starts.
int main(int argc, char *argv[])
{
    qputenv("QT_SCALE_FACTOR", QByteArray::number(Ratio));
    QApplication app(argc, argv);
    tst_HiDpi test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_hidpi.moc"
