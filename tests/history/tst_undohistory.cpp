// The history of map states: recording, undo and redo, the redo tail a new
// state drops, the bound on states kept, and the keys that earlier states get.

#include "history/undohistory.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Maps told apart by their names alone.
TileMap named(const QString &name)
{
    TileMap map;
    map.name = name;
    return map;
}

// Plays a script on history: "+x" records the map named x, "u" undoes, "r"
// redoes, "p" puts the states of an earlier session before the start: e1 and
// e2, and the redo tail t1 and t2.
void play(UndoHistory &history, const QString &script)
{
    for (const QString &word : script.split(u' ', Qt::SkipEmptyParts)) {
        if (word.startsWith(u'+'))
            history.record(named(word.mid(1)));
        else if (word == u"u")
            history.undo();
        else if (word == u"r")
            history.redo();
        else if (word == u"p")
            history.putBefore({named(QStringLiteral("e1")), named(QStringLiteral("e2"))},
                              {named(QStringLiteral("t1")), named(QStringLiteral("t2"))});
    }
}

} // namespace

class tst_UndoHistory : public QObject
{
    Q_OBJECT

private slots:
    void moves_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("current");
        QTest::addColumn<qint64>("key");
        QTest::addColumn<bool>("canUndo");
        QTest::addColumn<bool>("canRedo");
        QTest::addColumn<int>("recorded");
        QTest::addColumn<int>("moved");

        QTest::newRow("start") << "" << "start" << qint64(0) << false << false << 0 << 0;
        QTest::newRow("record") << "+a +b" << "b" << qint64(2) << true << false << 2 << 0;
        QTest::newRow("equal state is no step") << "+a +a" << "a" << qint64(1) << true << false << 1 << 0;
        QTest::newRow("start state again is a step") << "+a +start" << "start" << qint64(2) << true << false << 2 << 0;
        QTest::newRow("undo") << "+a +b u" << "a" << qint64(1) << true << true << 2 << 1;
        QTest::newRow("undo to start") << "+a +b u u" << "start" << qint64(0) << false << true << 2 << 2;
        QTest::newRow("redo") << "+a +b u u r" << "a" << qint64(1) << true << true << 2 << 3;
        QTest::newRow("redo to last") << "+a +b u u r r" << "b" << qint64(2) << true << false << 2 << 4;
        QTest::newRow("new state drops redo tail") << "+a +b +c u u +d" << "d" << qint64(2) << true << false << 4 << 2;
        QTest::newRow("state equal to the undone one") << "+a +b u +b" << "b" << qint64(2) << true << false << 3 << 1;
        QTest::newRow("state equal to current after undo") << "+a +b u +a" << "a" << qint64(1) << true << true << 2 << 1;
    }
    void moves()
    {
        QFETCH(QString, script);
        QFETCH(QString, current);
        QFETCH(qint64, key);
        QFETCH(bool, canUndo);
        QFETCH(bool, canRedo);
        QFETCH(int, recorded);
        QFETCH(int, moved);
        UndoHistory history(named(QStringLiteral("start")));
        QSignalSpy recordedSpy(&history, &UndoHistory::recorded);
        QSignalSpy movedSpy(&history, &UndoHistory::moved);
        // Each signal names the state that is current when it comes.
        int wrongSignals = 0;
        connect(&history, &UndoHistory::recorded, this, [&](qint64 signalled, const TileMap &state) {
            wrongSignals += signalled != history.currentKey() || state != history.current();
        });
        connect(&history, &UndoHistory::moved, this, [&](qint64 signalled) {
            wrongSignals += signalled != history.currentKey();
        });

        play(history, script);

        QCOMPARE(history.current().name, current);
        QCOMPARE(history.currentKey(), key);
        QCOMPARE(history.canUndo(), canUndo);
        QCOMPARE(history.canRedo(), canRedo);
        QCOMPARE(recordedSpy.size(), recorded);
        QCOMPARE(movedSpy.size(), moved);
        QCOMPARE(wrongSignals, 0);
    }

    // A redo tail that a new state dropped is gone for good: its key is the new state's.
    void droppedTailIsGone()
    {
        UndoHistory history(named(QStringLiteral("start")));
        QSignalSpy recorded(&history, &UndoHistory::recorded);
        play(history, QStringLiteral("+a +b u +c"));
        QVERIFY(!history.canRedo());
        QCOMPARE(recorded.last().at(0).toLongLong(), qint64(2));
        play(history, QStringLiteral("u"));
        QCOMPARE(history.current().name, QStringLiteral("a"));
        play(history, QStringLiteral("r"));
        QCOMPARE(history.current().name, QStringLiteral("c"));
    }

    // Past the bound the oldest states go; the keys of those kept stay.
    void keepsTheNewestStates()
    {
        UndoHistory history(named(QStringLiteral("0")));
        const int recorded = HistoryBounds::KeptStates + 10;
        for (int i = 1; i <= recorded; ++i)
            history.record(named(QString::number(i)));
        QCOMPARE(history.currentKey(), qint64(recorded));

        int undone = 0;
        while (history.canUndo()) {
            history.undo();
            ++undone;
        }
        QCOMPARE(undone, HistoryBounds::KeptStates - 1);
        QCOMPARE(history.currentKey(), qint64(recorded - HistoryBounds::KeptStates + 1));
        QCOMPARE(history.current().name, QString::number(recorded - HistoryBounds::KeptStates + 1));
    }

    // Text that the states share counts once; text of their own counts for
    // each, and past the bound the oldest states go, never the current one.
    void keepsTextWithinItsBound_data()
    {
        QTest::addColumn<QString>("events");
        QTest::addColumn<int>("undoable");
        // Ten states of 1,000 characters and a short name each fill the bound.
        QTest::newRow("one event shared by every state") << "shared" << 20;
        QTest::newRow("an event of its own in each state") << "own" << 9;
        QTest::newRow("an equal event read afresh for each state") << "equal" << 9;
        QTest::newRow("one state larger than the bound") << "huge" << 0;
    }
    void keepsTextWithinItsBound()
    {
        QFETCH(QString, events);
        QFETCH(int, undoable);
        UndoHistory history(named(QStringLiteral("start")));
        history.setKeptTextBytes(20100);
        const QString shared(1000, u's');
        for (int i = 1; i <= 20; ++i) {
            TileMap map = named(QString::number(i));
            if (events == u"shared")
                map.cells[0].Event = shared;
            else if (events == u"own")
                map.cells[0].Event = QString(1000, QChar(u'a' + i));
            else if (events == u"equal")
                map.cells[0].Event = QString(1000, u'e');
            else
                map.cells[0].Event = QString(20000, QChar(u'a' + i));
            history.record(map);
        }

        QCOMPARE(history.current().name, QStringLiteral("20"));
        int undone = 0;
        while (history.canUndo()) {
            history.undo();
            ++undone;
        }
        QCOMPARE(undone, undoable);
        QCOMPARE(history.currentKey(), qint64(20 - undoable));
    }

    // States of an earlier session come before the start, with keys from -1 down.
    void earlierStatesGoBefore_data()
    {
        QTest::addColumn<int>("earlier");
        QTest::addColumn<int>("recordedFirst");
        QTest::addColumn<int>("undoable");
        QTest::newRow("a few") << 3 << 0 << 3;
        QTest::newRow("after steps of this session") << 3 << 2 << 5;
        QTest::newRow("more than the room left") << HistoryBounds::KeptStates << 0 << HistoryBounds::KeptStates - 1;
        QTest::newRow("no room left") << 5 << HistoryBounds::KeptStates - 1 << HistoryBounds::KeptStates - 1;
    }
    void earlierStatesGoBefore()
    {
        QFETCH(int, earlier);
        QFETCH(int, recordedFirst);
        QFETCH(int, undoable);
        UndoHistory history(named(QStringLiteral("start")));
        for (int i = 1; i <= recordedFirst; ++i)
            history.record(named(QStringLiteral("now %1").arg(i)));
        QList<TileMap> before;
        for (int i = earlier; i >= 1; --i)
            before << named(QStringLiteral("before %1").arg(i));

        history.putBefore(before);

        QCOMPARE(history.currentKey(), qint64(recordedFirst));
        int undone = 0;
        while (history.canUndo()) {
            history.undo();
            ++undone;
            if (history.currentKey() < 0)
                QCOMPARE(history.current().name, QStringLiteral("before %1").arg(-history.currentKey()));
        }
        QCOMPARE(undone, undoable);
    }

    // The earlier session's redo tail takes the start state's place when
    // undo first reaches that session, if nothing was recorded here; its
    // states get the keys 0 and up, as the store keeps them.
    void earlierRedoTailFollowsItsSession_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("current");
        QTest::addColumn<qint64>("key");
        QTest::addColumn<bool>("canRedo");
        QTest::addColumn<int>("restored");

        QTest::newRow("not before undo") << "p" << "start" << qint64(0) << false << 0;
        QTest::newRow("undo reaches the earlier session") << "p u" << "e2" << qint64(-1) << true << 1;
        QTest::newRow("redo walks the tail") << "p u r" << "t1" << qint64(0) << true << 1;
        QTest::newRow("to its end") << "p u r r" << "t2" << qint64(1) << false << 1;
        QTest::newRow("from further back") << "p u u r r r" << "t2" << qint64(1) << false << 1;
        QTest::newRow("once only") << "p u r u r r" << "t2" << qint64(1) << false << 1;
        QTest::newRow("a step first drops it") << "p +a u u r r" << "a" << qint64(1) << false << 0;
        QTest::newRow("a step before it came drops it") << "+a p u u r r" << "a" << qint64(1) << false << 0;
        QTest::newRow("a step after it drops the rest") << "p u r +a u u r r" << "a" << qint64(1) << false << 1;
    }
    void earlierRedoTailFollowsItsSession()
    {
        QFETCH(QString, script);
        QFETCH(QString, current);
        QFETCH(qint64, key);
        QFETCH(bool, canRedo);
        QFETCH(int, restored);
        UndoHistory history(named(QStringLiteral("start")));
        QSignalSpy restoredSpy(&history, &UndoHistory::redoTailRestored);
        QSignalSpy movedSpy(&history, &UndoHistory::moved);
        // The store hears of the tail before the move that brought it.
        int restoredBeforeMove = 0;
        connect(&history, &UndoHistory::redoTailRestored, this,
                [&] { restoredBeforeMove += history.currentKey() == -1 && movedSpy.isEmpty(); });

        play(history, script);

        QCOMPARE(history.current().name, current);
        QCOMPARE(history.currentKey(), key);
        QCOMPARE(history.canRedo(), canRedo);
        QCOMPARE(restoredSpy.size(), restored);
        QCOMPARE(restoredBeforeMove, restored);
    }
};

QTEST_GUILESS_MAIN(tst_UndoHistory)
#include "tst_undohistory.moc"
