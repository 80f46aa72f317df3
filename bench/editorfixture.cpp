#include "editorfixture.h"

#include "editor/canvas.h"
#include "editor/frmmain.h"
#include "map/mapmodel.h"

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
    for (int i = 0; i < CellCount; ++i) {
        Map[i] = {qint16(i % 2), qint16(i % 5 == 4 ? EmptyTile : i % 5), qint16(1 + i % 9), events[i % 4]};
        editor().DrawCell(qint16(i));
    }
    QApplication::processEvents();
}

void paintUniformMap()
{
    for (int i = 0; i < CellCount; ++i) {
        Map[i] = {1, 0, 1, QString()};
        editor().DrawCell(qint16(i));
    }
    QApplication::processEvents();
}

void fillMapWithEvents()
{
    const QString prefixes[] = {QStringLiteral("MSG="), QStringLiteral("WARP="), QStringLiteral("DAMAGE=")};
    MapName = QStringLiteral("Benchmark map");
    for (int i = 0; i < CellCount; ++i) {
        QString event = prefixes[i % 3];
        event += QString(100 - event.size(), QChar(u'a' + i % 26));
        Map[i] = {qint16(i % 2), qint16(i % 5 == 4 ? EmptyTile : i % 5), qint16(1 + i % 9), event};
    }
}
