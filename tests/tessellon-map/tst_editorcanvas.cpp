// The picture that render draws is the editor's own canvas after Open Map:
// the same pixels as the main window's canvas image after NewMap and
// LoadMap of the same file.

#include "maptestsupport.h"

#include "editor/frmmain.h"
#include "render/mappicture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class tst_EditorCanvas : public QObject
{
    Q_OBJECT

private slots:
    void renderIsTheCanvasAfterOpenMap_data()
    {
        QTest::addColumn<QByteArray>("content");
        QFile island(QFINDTESTDATA("../../packaging/screenshot/island.cms"));
        QVERIFY(island.open(QIODevice::ReadOnly));
        QTest::newRow("island") << island.readAll();
        QRandomGenerator random(3);
        for (int i = 0; i < 3; ++i)
            QTest::addRow("random %d", i) << randomMapFile(random, true);
        QByteArray empty = "\r\n";
        for (int i = 0; i < CellCount; ++i)
            empty += "5:0:1\r\n";
        QTest::newRow("new map") << empty;
    }
    void renderIsTheCanvasAfterOpenMap()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir folder;
        QFile file(folder.filePath(QStringLiteral("map.cms")));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(content) == content.size());
        file.close();

        frmMain window;
        window.NewMap();
        window.LoadMap(file.fileName());
        const QImage canvas = window.canvasImage();

        TileMap map;
        QVERIFY(readMap(content, map).ok());
        QCOMPARE(MapPicture(map.cells), canvas);
    }
};

QTEST_MAIN(tst_EditorCanvas)
#include "tst_editorcanvas.moc"
