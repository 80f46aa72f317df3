#include "map/mapmodel.h"
#include "render/cellmarks.h"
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

// A picture of 3 x 3 cells, black but for the middle one: there the cell's
// tile (white without one) with the marks of fields and, for a number of 0
// or more, the numbered outline, drawn at scale pixels a unit into a picture of device
// pixel ratio ratio; returned at ratio 1, to be compared pixel for pixel.
QImage markedCell(const MapCell &cell, MarkedFields fields, int number = -1, int scale = 1, int ratio = 1)
{
    const int side = 3 * CellSize * scale;
    QImage image(side * ratio, side * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::black);
    QPainter painter(&image);
    const QRectF middle(side / 3, side / 3, side / 3, side / 3);
    if (IsTileType(cell.FXType))
        painter.drawImage(middle, TilePicture(cell.FXType));
    else
        painter.fillRect(middle, Qt::white);
    DrawCellMarks(painter, middle, cell, fields);
    if (number >= 0)
        DrawNumberedOutline(painter, middle, number);
    painter.end();
    image.setDevicePixelRatio(1);
    return image;
}

MapCell cellOf(qint16 type, qint16 walkable, qint16 layer, const char *event = "")
{
    return {walkable, type, layer, QString::fromLatin1(event)};
}

// Whether anything outside the middle cell of a picture of markedCell is
// not black.
bool drawnOutside(const QImage &image)
{
    const int cell = image.width() / 3;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (!QRect(cell, cell, cell, cell).contains(x, y) && image.pixel(x, y) != qRgb(0, 0, 0))
                return true;
    return false;
}

constexpr MarkedFields AllFields = MarkedFields(MarkedField::Tile) | MarkedField::Walkable | MarkedField::Layer
                                   | MarkedField::Event;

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

    // Two cells that differ in a marked field look different, whatever
    // their tile; the tile picture alone would hide all but the tile. The
    // fields not marked leave the pixels alone.
    void marksShowEachValue_data()
    {
        QTest::addColumn<MapCell>("one");
        QTest::addColumn<MapCell>("other");
        QTest::addColumn<MarkedFields>("fields");
        QTest::addColumn<bool>("differ");
        const MarkedFields walkable(MarkedField::Walkable), layer(MarkedField::Layer), event(MarkedField::Event);
        QTest::newRow("walkable 0 and 1") << cellOf(0, 0, 1) << cellOf(0, 1, 1) << walkable << true;
        QTest::newRow("walkable 1 and 2") << cellOf(2, 1, 1) << cellOf(2, 2, 1) << walkable << true;
        QTest::newRow("layer 1 and 2") << cellOf(1, 0, 1) << cellOf(1, 0, 2) << layer << true;
        QTest::newRow("layer 3 and 8") << cellOf(3, 0, 3) << cellOf(3, 0, 8) << layer << true;
        QTest::newRow("layer 1 and 11") << cellOf(EmptyTile, 0, 1) << cellOf(EmptyTile, 0, 11) << layer << true;
        QTest::newRow("no event and a message") << cellOf(2, 0, 1) << cellOf(2, 0, 1, "MSG=Hi") << event << true;
        QTest::newRow("message and warp") << cellOf(0, 0, 1, "MSG=1") << cellOf(0, 0, 1, "WARP=1") << event << true;
        QTest::newRow("warp and damage") << cellOf(0, 0, 1, "WARP=1") << cellOf(0, 0, 1, "DAMAGE=1") << event << true;
        QTest::newRow("damage and another kind") << cellOf(3, 0, 1, "DAMAGE=1") << cellOf(3, 0, 1, "XYZ") << event
                                                 << true;
        QTest::newRow("two messages") << cellOf(1, 0, 1, "MSG=Welcome") << cellOf(1, 0, 1, "MSG=Harbour") << event
                                      << true;
        QTest::newRow("walkable not marked") << cellOf(0, 0, 1) << cellOf(0, 1, 1) << (AllFields & ~walkable)
                                             << false;
        QTest::newRow("layer not marked") << cellOf(EmptyTile, 0, 1) << cellOf(EmptyTile, 0, 2)
                                          << (AllFields & ~layer) << false;
        QTest::newRow("event not marked") << cellOf(2, 0, 1, "MSG=a") << cellOf(2, 0, 1, "MSG=b")
                                          << (AllFields & ~event) << false;
    }
    void marksShowEachValue()
    {
        QFETCH(MapCell, one);
        QFETCH(MapCell, other);
        QFETCH(MarkedFields, fields);
        QFETCH(bool, differ);
        const QImage marked = markedCell(one, fields);
        QCOMPARE(marked != markedCell(other, fields), differ);
        if (one.FXType == other.FXType)
            QCOMPARE(markedCell(one, {}), markedCell(other, {}));
        QVERIFY(!drawnOutside(marked));
    }

    // The tile's mark is a hatch over a cell without a tile picture, which
    // would pass for snow and ice; a tile picture shows itself.
    void hatchOverAnEmptyCell()
    {
        const MarkedFields tile(MarkedField::Tile);
        for (const qint16 type : {EmptyTile, qint16(4), qint16(-1)})
            QVERIFY(markedCell(cellOf(type, 0, 1), tile) != markedCell(cellOf(type, 0, 1), {}));
        for (qint16 type = 0; type < TileTypes; ++type)
            QCOMPARE(markedCell(cellOf(type, 0, 1), tile), markedCell(cellOf(type, 0, 1), {}));
    }

    void fieldsThatDiffer()
    {
        const MapCell cell = cellOf(0, 1, 2, "MSG=a");
        QCOMPARE(FieldsThatDiffer({}), MarkedFields());
        QCOMPARE(FieldsThatDiffer({cell, cell}), MarkedFields());
        QCOMPARE(FieldsThatDiffer({cell, cellOf(0, 1, 3, "MSG=a"), cellOf(0, 1, 2, "MSG=b")}),
                 MarkedFields(MarkedField::Layer) | MarkedField::Event);
        QCOMPARE(FieldsThatDiffer({cell, cellOf(EmptyTile, 0, 2, "MSG=a")}),
                 MarkedFields(MarkedField::Tile) | MarkedField::Walkable);
    }

    // The outline runs round the cell's edge, its number differs from any
    // other and from none, and the middle of the cell keeps its tile.
    void numberedOutline()
    {
        const MapCell grass = cellOf(0, 0, 1);
        const int x = CellSize, y = CellSize;
        for (int number : {0, 1}) {
            const QImage outlined = markedCell(grass, {}, number);
            for (const QPoint edge : {QPoint(x + 1, y + 11), QPoint(x + 21, y + 11), QPoint(x + 11, y + 2),
                                      QPoint(x + 11, y + 20), QPoint(x, y), QPoint(x + 22, y)})
                QCOMPARE(outlined.pixel(edge), OutlineColour);
            QCOMPARE(outlined.pixel(x + 11, y + 11), TilePicture(0).pixel(11, 11));
        }
        const QImage first = markedCell(grass, {}, 1);
        for (int number : {0, 2, 10, 12, 288})
            QVERIFY(markedCell(grass, {}, number) != first);
        QVERIFY(!drawnOutside(markedCell(grass, AllFields, 288)));
    }

    // The marks are whole squares of a unit: at any whole scale and device
    // pixel ratio they are the picture at the map's scale enlarged, so that
    // the merge window draws them sharp at 1x and 2x. A layer too wide for
    // the cell is cut at its edge.
    void marksAtEveryScale_data()
    {
        QTest::addColumn<int>("scale");
        QTest::addColumn<int>("ratio");
        QTest::newRow("twice as large") << 2 << 1;
        QTest::newRow("device pixel ratio 2") << 1 << 2;
        QTest::newRow("three times at ratio 2") << 3 << 2;
    }
    void marksAtEveryScale()
    {
        QFETCH(int, scale);
        QFETCH(int, ratio);
        const int factor = scale * ratio;
        for (const MapCell &cell : {cellOf(EmptyTile, 1, 12, "WARP=x"), cellOf(2, 7, -32768, "MSG=a")}) {
            const QImage small = markedCell(cell, AllFields, 288);
            QCOMPARE(markedCell(cell, AllFields, 288, scale, ratio),
                     small.scaled(small.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation));
            QVERIFY(!drawnOutside(small));
        }
    }
};

QTEST_MAIN(tst_Render)
#include "tst_render.moc"
