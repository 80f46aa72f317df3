// The editor's history in a process of its own, for the tests that need one:
//
//   historydriver probe FOLDER
//     opens the store of FOLDER, prints "keeping 1" or "keeping 0", records
//     one step and ends: what a start does, with its lines on stderr.
//   historydriver steps FOLDER RECORD SEED COUNT [wait]
//     opens the store, presses Ctrl+Z up to three times and prints each map
//     it shows ("shown BASE64"), then "ready"; then takes COUNT random steps
//     (painting, events, names, a reset, undo and redo) through the map's
//     operations, as the editor does, printing "step N" after each, and
//     ends; with "wait", it waits to be killed instead. Before a step makes a new state, its time and the state are
//     appended to RECORD ("MSECS BASE64"), so that the record holds every
//     state the store can have seen, whenever the process is killed.

#include "crashrun.h"

#include "history/historykeeper.h"
#include "history/undohistory.h"
#include "map/currentmap.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

class Driver : public CrashRun
{
public:
    using CrashRun::CrashRun;

    // The first Ctrl+Z of a new start, and a few more.
    void start()
    {
        log(m_history.current(), 0);
        for (int i = 0; i < 3 && m_history.canUndo(); ++i) {
            const TileMap &shown = m_history.undo();
            ReplaceMap(shown);
            log(shown);
            m_mine.prepend(shown);
            say("shown " + encoded(shown));
        }
        run();
    }

    UndoHistory m_history{TileMap()};

private:
    void step() override
    {
        const int kind = int(m_random.bounded(10));
        if (kind == 0 && m_at > 0 && m_history.canUndo()) {
            log(m_mine.at(--m_at));
            ReplaceMap(m_history.undo());
        } else if (kind == 1 && m_at + 1 < m_mine.size() && m_history.canRedo()) {
            log(m_mine.at(++m_at));
            ReplaceMap(m_history.redo());
        } else {
            change();
            log(CurrentMap());
            if (m_history.record(CurrentMap())) {
                m_mine.resize(m_at + 1);
                m_mine.append(CurrentMap());
                ++m_at;
            }
        }
        if (CurrentMap() != m_mine.at(m_at))
            qFatal("the history and the driver disagree");
    }

    // One step of the editor: a stroke, an event, a name or a reset.
    void change()
    {
        const qint16 cell = qint16(m_random.bounded(int(CellCount)));
        switch (m_random.bounded(8)) {
        case 0:
            SetCellEvent(cell, QStringLiteral("MSG=\u20ac %1").arg(m_random.generate()));
            break;
        case 1:
            SetMapName(QStringLiteral("Map %1").arg(m_random.bounded(1000)));
            break;
        case 2:
            if (m_random.bounded(4) == 0)
                ResetMap();
            break;
        default:
            for (int i = 0, n = int(m_random.bounded(1, 20)); i < n; ++i)
                SetCell(qint16((cell + i) % CellCount), qint16(m_random.bounded(4)), qint16(m_random.bounded(2)),
                        qint16(m_random.bounded(10)));
        }
    }

    // What the history holds as far as this driver knows, to undo and redo in.
    QList<TileMap> m_mine{TileMap()};
    qsizetype m_at = 0;
};

int probe(const QString &folder)
{
    UndoHistory history{TileMap()};
    auto *keeper = new HistoryKeeper(history, folder);
    QObject::connect(keeper, &HistoryKeeper::opened, [&history](bool keeping) {
        say(keeping ? "keeping 1" : "keeping 0");
        TileMap probed;
        probed.name = QStringLiteral("probe");
        history.record(probed);
        QCoreApplication::quit();
    });
    return QCoreApplication::exec();
}

int steps(const QStringList &arguments)
{
    Driver driver(arguments.at(3), arguments.at(4).toUInt(), arguments.at(5).toInt(),
                  arguments.value(6) == QStringLiteral("wait"));
    auto *keeper = new HistoryKeeper(driver.m_history, arguments.at(2));
    QObject::connect(keeper, &HistoryKeeper::opened, &driver, &Driver::start);
    return QCoreApplication::exec();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() == 3 && arguments.at(1) == QStringLiteral("probe"))
        return probe(arguments.at(2));
    if ((arguments.size() == 6 || arguments.size() == 7) && arguments.at(1) == QStringLiteral("steps"))
        return steps(arguments);
    std::fputs("usage: historydriver probe FOLDER | steps FOLDER RECORD SEED COUNT [wait]\n", stderr);
    return 2;
}
