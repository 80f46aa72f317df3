/*
 * Provides the windows and maps that benchmarks run on. The shared main window is made on first
 * use and never deleted, while StartedEditor builds a window of its own and points the state
 * folder elsewhere only while it starts. The map fillers replace the current map whole; two of
 * them then draw it cell by cell and process events, so that work is not left for the timed loop.
 */
#include "editorfixture.h"

#include "editor/canvas.h"
#include "editor/commandline.h"
#include "editor/frmmain.h"
#include "history/historyfolder.h"
#include "history/historykeeper.h"
#include "history/undohistory.h"
#include "map/currentmap.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>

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

QWidget &editorCanvas(frmMain &window)
{
    return *window.findChild<QWidget *>(QStringLiteral("Picture1"));
}

StartedEditor::StartedEditor(bool keepHistory, const QString &stateHome, bool waitForStore)
    : m_window(std::make_unique<frmMain>())
{
    // The store's folder is read from the environment once, as it opens.
    const QByteArray keptStateHome = qgetenv("XDG_STATE_HOME");
    qputenv("XDG_STATE_HOME", QFile::encodeName(stateHome.isEmpty() ? m_state.path() : stateHome));
    // As the program starts: the store beside the window, opened once it is shown.
    HistoryKeeper *keeper =
        keepHistory ? m_window->keepHistoryIn(HistoryFolder()) : nullptr;
    EditorCommandLine commandLine;
    commandLine.keepHistory = keepHistory;
    ShowEditor(*m_window, commandLine);
    // A null value means the variable was not set before, so it is removed again and not left
    // behind as an empty one.
    keptStateHome.isNull() ? qunsetenv("XDG_STATE_HOME") : qputenv("XDG_STATE_HOME", keptStateHome);
    if (keeper && waitForStore) {
        QEventLoop opening;
        QObject::connect(keeper, &HistoryKeeper::opened, &opening, [&opening](bool keeping) {
            if (!keeping)
                qFatal("the history store did not open");
            opening.quit();
        });
        opening.exec();
    }
    QApplication::processEvents();
}

// Members go in reverse order, the window before m_state, so a temporary state folder still exists
// while the window shuts down.
StartedEditor::~StartedEditor() = default;

QPoint cellCentre(int i)
{
    return Canvas::cellCentre(TilePosition(qint16(i)));
}

void paintVariedMap(frmMain &window)
{
    const QString events[] = {QString(), QStringLiteral("MSG=Hello"), QStringLiteral("WARP=[Script]"),
                              QStringLiteral("DAMAGE=10")};
    TileMap map = CurrentMap();
    // The different moduli mix the fields. Cell 14 gets 0, EmptyTile (14 % 5 is 4), layer 1 + 5 =
    // 6 and the WARP event.
    for (int i = 0; i < CellCount; ++i)
        map.cells[i] = {qint16(i % 2), qint16(i % 5 == 4 ? EmptyTile : i % 5), qint16(1 + i % 9), events[i % 4]};
    ReplaceMap(map);
    for (qint16 i = 0; i < CellCount; ++i)
        window.DrawCell(i);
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
        // Pads with one repeated letter up to 100 characters: cell 27 gets MSG= and then 96 times
        // b.
        event += QString(100 - event.size(), QChar(u'a' + i % 26));
        map.cells[i] = {qint16(i % 2), qint16(i % 5 == 4 ? EmptyTile : i % 5), qint16(1 + i % 9), event};
    }
    ReplaceMap(map);
}
