#include "map/mapmodel.h"
#include "render/geometry.h"
#include "render/grid.h"
#include "render/mappicture.h"
#include "render/tiles.h"

#include <QPainter>
#include <QTest>

namespace {

QImage whiteMap()
{
    QImage image(MapWidth, MapHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// How many of the vertical grid lines in the picture are already black.
int verticalLinesDrawn(const QImage &image)
{
    int drawn = 0;
    for (int x = 0; x < image.width(); x += CellSize)
        drawn += image.pixel(x, 1) == qRgb(0, 0, 0);
    return drawn;
}

} // namespace

class tst_Render : public QObject
{
    Q_OBJECT

private slots:
    // Any type that is no tile type is white, and only the cells given count.
    void mapPictureDrawsTheGivenCells_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("type");
        for (int type : {0, 1, 2, 3})
            QTest::addRow("tile %d", type) << 40 << type;
        QTest::newRow("first cell") << 0 << 3;
        QTest::newRow("last cell") << CellCount - 1 << 1;
        for (int type : {int(EmptyTile), 4, 7, -1, 32767})
            QTest::addRow("type %d", type) << 40 << type;
    }
    void mapPictureDrawsTheGivenCells()
    {
        QFETCH(int, index);
        QFETCH(int, type);
        MapCells cells;
        cells[index].FXType = qint16(type);

        QImage expected = whiteMap();
        if (IsTileType(type))
            QPainter(&expected).drawImage(CellRect(TilePosition(qint16(index))).topLeft(), TilePicture(type));
        QCOMPARE(MapPicture(cells), expected);
    }

    // Each pass follows its own call of beforePass, which may draw into the
    // image between passes.
    void gridPassesFollowEachCallback()
    {
        QImage image = whiteMap();
        QList<int> linesBeforeEachPass;
        DrawGrid(image, [&] {
            linesBeforeEachPass << verticalLinesDrawn(image);
            QPainter(&image).fillRect(1, 1, 1, 1, Qt::red);
        });

        QList<int> expectedLines;
        for (int k = 0; k <= MapColumns; ++k) // the last line, x = 414, falls outside
            expectedLines << k;
        QCOMPARE(linesBeforeEachPass, expectedLines);
        for (int y = 0; y < MapHeight; ++y) {
            for (int x = 0; x < MapWidth; ++x) {
                const bool onLine = x % CellSize == 0 || y % CellSize == 0;
                const QRgb expected = onLine ? qRgb(0, 0, 0) : x == 1 && y == 1 ? qRgb(255, 0, 0) : qRgb(255, 255, 255);
                if (image.pixel(x, y) != expected)
                    QFAIL(qPrintable(QStringLiteral("pixel (%1, %2)").arg(x).arg(y)));
            }
        }
    }
};

QTEST_MAIN(tst_Render)
#include "tst_render.moc"
