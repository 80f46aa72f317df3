// The picture that render draws is the editor's own canvas after Open Map:
// the same pixels as the main window's canvas image after NewMap and
// LoadMap of the same file, also when Ctrl+Z brings back a state from the
// history store, which holds whatever was written to it: a tile type that
// no tile has is drawn white on both.

#include "maptestsupport.h"

#include "editor/canvas.h"
#include "editor/frmmain.h"
#include "history/undohistory.h"
#include "map/currentmap.h"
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
        const QImage canvas = window.findChild<Canvas *>(QStringLiteral("Picture1"))->image();

        TileMap map;
        QVERIFY(readMap(content, map).ok());
        QCOMPARE(MapPicture(map.cells), canvas);
    }

    void undoToAStoredStateDrawsAsRender_data()
    {
        QTest::addColumn<QList<qint16>>("types");
        QTest::newRow("4, the unused type") << QList<qint16>{4};
        QTest::newRow("7 and -1") << QList<qint16>{7, -1};
        QTest::newRow("every kind") << QList<qint16>{0, 4, 1, EmptyTile, 2, 7, 3, 32767};
    }
    void undoToAStoredStateDrawsAsRender()
    {
        QFETCH(QList<qint16>, types);
        TileMap stored;
        for (qint16 i = 0; i < CellCount; ++i)
            stored.cells[i].FXType = types[i % types.size()];

        frmMain window;
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.NewMap();
        window.LoadMap(QFINDTESTDATA("../../packaging/screenshot/island.cms"));
        window.undoHistory().putBefore({stored});
        QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
        QTRY_COMPARE(CurrentMap().cells, stored.cells);

        QCOMPARE(window.findChild<Canvas *>(QStringLiteral("Picture1"))->image(), MapPicture(stored.cells));
    }
};

QTEST_MAIN(tst_EditorCanvas)
#include "tst_editorcanvas.moc"
