#include "editorfixture.h"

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
    const int column = i % MapColumns;
    const int row = i / MapColumns;
    return {1 + column * CellSize + CellSize / 2, 1 + row * CellSize + CellSize / 2};
}

void paintVariedMap()
{
    const QString events[] = {QString(), QStringLiteral("MSG=Hello"), QStringLiteral("WARP=[Script]"),
                              QStringLiteral("DAMAGE=10")};
    for (int i = 0; i < CellCount; ++i) {
        const qint16 type = qint16(i % 5 == 4 ? EmptyTile : i % 5);
        Map[i] = {qint16(i % 2), type, qint16(1 + i % 9), events[i % 4]};
        if (type == EmptyTile)
            editor().DrawEmpty(qint16(i % MapColumns), qint16(i / MapColumns));
        else
            editor().DrawTile(qint16(i % MapColumns), qint16(i / MapColumns), type);
    }
    QApplication::processEvents();
}

void paintUniformMap()
{
    for (int i = 0; i < CellCount; ++i) {
        Map[i] = {1, 0, 1, QString()};
        editor().DrawTile(qint16(i % MapColumns), qint16(i / MapColumns), 0);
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
