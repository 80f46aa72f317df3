#include "editorfixture.h"

#include "editor/canvas.h"
#include "editor/frmmain.h"
#include "map/currentmap.h"

#include <QApplication>

frmMain &editor()
{
    static frmMain *window = [] {
        auto *created = new frmMain;
        created->show();
        QApplication::processEvents();
        return created;
    }();
    return *window;
}

QWidget &editorCanvas()
{
    return *editor().findChild<QWidget *>(QStringLiteral("Picture1"));
}

QPoint cellCentre(int i)
{
    return Canvas::cellCentre(TilePosition(qint16(i)));
}

void paintVariedMap()
{
    const QString events[] = {QString(), QStringLiteral("MSG=Hello"), QStringLiteral("WARP=[Script]"),
                              QStringLiteral("DAMAGE=10")};
    TileMap map = CurrentMap();
    for (int i = 0; i < CellCount; ++i)
        map.cells[i] = {qint16(i % 2), qint16(i % 5 == 4 ? EmptyTile : i % 5), qint16(1 + i % 9), events[i % 4]};
    ReplaceMap(map);
    for (qint16 i = 0; i < CellCount; ++i)
        editor().DrawCell(i);
    QApplication::processEvents();
}

void paintUniformMap()
{
    TileMap map = CurrentMap();
    map.cells.fill({1, 0, 1, QString()});
    ReplaceMap(map);
    for (qint16 i = 0; i < CellCount; ++i)
        editor().DrawCell(i);
    QApplication::processEvents();
}

void fillMapWithEvents()
{
    const QString prefixes[] = {QStringLiteral("MSG="), QStringLiteral("WARP="), QStringLiteral("DAMAGE=")};
    TileMap map;
    map.name = QStringLiteral("Benchmark map");
    for (int i = 0; i < CellCount; ++i) {
        QString event = prefixes[i % 3];
        event += QString(100 - event.size(), QChar(u'a' + i % 26));
        map.cells[i] = {qint16(i % 2), qint16(i % 5 == 4 ? EmptyTile : i % 5), qint16(1 + i % 9), event};
    }
    ReplaceMap(map);
}
