#include "historysession.h"

#include "history/historykeeper.h"
#include "history/storedmap.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Runs sql on the store of folder through a connection of the test's own and
// returns the first column of its first row.
qint64 storeValue(const QString &folder, const QString &sql)
{
    qint64 value = -1;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
        database.setDatabaseName(folder + u'/' + HistoryStore::fileName());
        QSqlQuery query(database);
        if (database.open() && query.exec(sql) && query.next())
            value = query.value(0).toLongLong();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("check"));
    return value;
}

// The tables' lists of plain ASCII words.
QStringList strings(std::initializer_list<const char *> words)
{
    QStringList list;
    for (const char *word : words)
        list << QString::fromLatin1(word);
    return list;
}

QStringList names(const QList<TileMap> &states)
{
    QStringList shown;
    for (const TileMap &state : states)
        shown << state.name;
    return shown;
}

// Runs sessions one after another on the store of folder, each doing its
// steps: a name records a map of that name, "<" undoes, ">" redoes. False
// when a session keeps no history.
bool runSessions(const QString &folder, const QStringList &sessions)
{
    for (const QString &steps : sessions) {
        HistorySession session(folder);
        if (!session.keeping)
            return false;
        for (const QString &step : steps.split(u' ', Qt::SkipEmptyParts)) {
            if (step == u'<')
                session.history.undo();
            else if (step == u'>')
                session.history.redo();
            else
                session.history.record(mapNamed(step));
        }
    }
    return true;
}

QString randomText(qsizetype length)
{
    QString text(length, Qt::Uninitialized);
    for (QChar &c : text)
        c = QChar(u'a' + QRandomGenerator::global()->bounded(26));
    return text;
}

// A store as the editor made it before it gave free pages back: a history of
// two small states, after large ones that were dropped.
void fillStoreOfOldFormat(const QString &folder)
{
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("old"));
        database.setDatabaseName(folder + u'/' + HistoryStore::fileName());
        QSqlQuery query(database);
        const QString statements[] = {
            QStringLiteral("PRAGMA journal_mode = WAL"),
            QStringLiteral("CREATE TABLE histories (id INTEGER PRIMARY KEY AUTOINCREMENT,"
                           " current INTEGER NOT NULL, touched INTEGER NOT NULL)"),
            QStringLiteral("CREATE TABLE states (history INTEGER NOT NULL, seq INTEGER NOT NULL,"
                           " size INTEGER NOT NULL, map BLOB NOT NULL, PRIMARY KEY (history, seq)) WITHOUT ROWID"),
            QStringLiteral("INSERT INTO histories (current, touched) VALUES (21, 1)"),
        };
        QVERIFY(database.open());
        for (const QString &statement : statements)
            QVERIFY2(query.exec(statement), qPrintable(query.lastError().text()));
        for (int seq = 0; seq < 22; ++seq) {
            TileMap map = mapNamed(QString::number(seq));
            if (seq < 20)
                map.cells[0].Event = randomText(64 * 1024);
            const QByteArray stored = StoredMap(map);
            query.prepare(QStringLiteral("INSERT INTO states VALUES (1, ?, ?, ?)"));
            query.addBindValue(seq);
            query.addBindValue(stored.size());
            query.addBindValue(stored);
            QVERIFY(query.exec());
        }
        QVERIFY(query.exec(QStringLiteral("DELETE FROM states WHERE seq < 19")));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("old"));
}

} // namespace

class tst_HistoryStore : public QObject
{
    Q_OBJECT

private slots:
    void storedMapsKeepEveryCharacter_data()
    {
        QTest::addColumn<TileMap>("map");
        QTest::newRow("empty map") << TileMap();
        TileMap text;
        // Characters a map file cannot hold and line breaks it drops.
        text.name = QStringLiteral("Hafen \u6f22\u5b57 \u20ac\r\nzwei");
        text.cells[5] = {1, 3, 9, QStringLiteral("MSG=\U0001F600 line\r\nbreak")};
        text.cells[287] = {0, 2, 0, QStringLiteral("WRP=1,2")};
        QTest::newRow("any text") << text;
        TileMap large;
        large.cells[0].Event = QStringLiteral("MSG=") + randomText(1024 * 1024);
        QTest::newRow("megabyte event") << large;
    }
    void storedMapsKeepEveryCharacter()
    {
        QFETCH(TileMap, map);
        QCOMPARE(MapFromStored(StoredMap(map)), std::optional<TileMap>(map));
    }

    void bytesThatAreNoStoredMap_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray stored = StoredMap(mapNamed(QStringLiteral("Cut"), 7));
        QTest::newRow("nothing") << QByteArray();
        QTest::newRow("garbage") << QByteArray("\x00\x00\x10\x00not a stored map at all", 27);
        QTest::newRow("cut short") << qCompress(qUncompress(stored).chopped(3));
        QTest::newRow("trailing bytes") << qCompress(qUncompress(stored) + "xx");
    }
    void bytesThatAreNoStoredMap()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(!MapFromStored(bytes));
    }

    // Each session runs the steps of its string, one after the other: a name
    // records a map of that name, < undoes, > redoes. A last session then
    // presses Ctrl+Z until it can no more; the names it shows are the
    // expected list ("" for the empty map each session starts from).
    void aNewSessionUndoesIntoTheLastOne_data()
    {
        QTest::addColumn<QStringList>("sessions");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("none before") << QStringList() << QStringList();
        QTest::newRow("steps") << strings({"A B C"}) << strings({"C", "B", "A", ""});
        QTest::newRow("last step undone") << strings({"A B C <"}) << strings({"B", "A", ""});
        QTest::newRow("redo tail dropped") << strings({"A B < D"}) << strings({"D", "A", ""});
        QTest::newRow("undone and redone") << strings({"A B < < >"}) << strings({"A", ""});
        QTest::newRow("undone to the start") << strings({"A <"}) << strings({""});
        QTest::newRow("idle sessions change nothing") << strings({"A B", "", ""}) << strings({"B", "A", ""});
        QTest::newRow("sessions follow each other")
            << strings({"A B", "C", "D"}) << strings({"D", "", "C", "", "B", "A", ""});
        QTest::newRow("undo into the last session") << strings({"A B", "<"}) << strings({"B", "A", ""});
        QTest::newRow("undo into it and redo") << strings({"A B", "< >"}) << strings({"", "B", "A", ""});
        QTest::newRow("steps after undoing into it")
            << strings({"A B", "< < X Y"}) << strings({"Y", "X", "A", ""});
    }
    void aNewSessionUndoesIntoTheLastOne()
    {
        QFETCH(QStringList, sessions);
        QFETCH(QStringList, shown);
        QTemporaryDir folder;
        QVERIFY(runSessions(folder.path(), sessions));

        HistorySession last(folder.path());
        QVERIFY(last.keeping);
        QCOMPARE(names(last.undoneStates()), shown);
    }

    // As above; the last session then presses Ctrl+Z once and Ctrl+Y until
    // it can no more: what the sessions before had undone comes back.
    void aNewSessionRedoesWhatTheLastOneUndid_data()
    {
        QTest::addColumn<QStringList>("sessions");
        QTest::addColumn<QStringList>("redone");
        QTest::newRow("nothing undone") << strings({"A B"}) << strings({""});
        QTest::newRow("steps undone") << strings({"A B C < <"}) << strings({"B", "C"});
        QTest::newRow("undone to the start") << strings({"A <"}) << strings({"A"});
        QTest::newRow("an idle session between") << strings({"A B C < <", ""}) << strings({"B", "C"});
        QTest::newRow("undone into them between") << strings({"A B C < <", "<"}) << strings({"B", "C"});
        QTest::newRow("one redone between") << strings({"A B C < <", "< >"}) << strings({"C"});
        QTest::newRow("a step drops them") << strings({"A B C < <", "X"}) << strings({""});
        QTest::newRow("a step after undoing past them")
            << strings({"A B C < <", "< < X"}) << strings({""});
    }
    void aNewSessionRedoesWhatTheLastOneUndid()
    {
        QFETCH(QStringList, sessions);
        QFETCH(QStringList, redone);
        QTemporaryDir folder;
        QVERIFY(runSessions(folder.path(), sessions));

        HistorySession last(folder.path());
        QVERIFY(last.history.canUndo());
        last.history.undo();
        QStringList shown;
        while (last.history.canRedo())
            shown << last.history.redo().name;
        QCOMPARE(shown, redone);
    }

    void aStateKeepsEveryCellAndTheName()
    {
        QTemporaryDir folder;
        TileMap painted;
        painted.name = QStringLiteral("Caf\u00e9 \u6f22");
        for (qint16 i = 0; i < CellCount; i += 7)
            painted.cells[i] = {qint16(i % 2), qint16(i % 4), qint16(i % 10), QStringLiteral("MSG=%1").arg(i)};
        {
            HistorySession session(folder.path());
            session.history.record(painted);
        }
        HistorySession next(folder.path());
        QCOMPARE(next.undoneStates(), (QList<TileMap>{painted, TileMap()}));
    }

    // A megabyte event in every state is held once, not once a state.
    void statesLoadedShareTheirTexts()
    {
        QTemporaryDir folder;
        TileMap map;
        map.cells[3].Event = QStringLiteral("MSG=") + randomText(1024 * 1024);
        {
            HistorySession session(folder.path());
            for (int i = 0; i < 3; ++i) {
                map.cells[0].FXType = qint16(i);
                session.history.record(map);
            }
        }
        HistorySession next(folder.path());
        const QString newest = next.history.undo().cells[3].Event;
        const QString older = next.history.undo().cells[3].Event;
        QCOMPARE(older, map.cells[3].Event);
        QCOMPARE(older.constData(), newest.constData());
    }

    void aStartThatChangesNothingWritesNothing()
    {
        QTemporaryDir folder;
        {
            HistorySession session(folder.path());
            session.history.record(mapNamed(QStringLiteral("A")));
        }
        const QString states = QStringLiteral("SELECT count(*) FROM states");
        const QString touched = QStringLiteral("SELECT max(touched) FROM histories");
        const qint64 statesBefore = storeValue(folder.path(), states);
        const qint64 touchedBefore = storeValue(folder.path(), touched);
        {
            HistorySession idle(folder.path());
            QVERIFY(idle.keeping);
        }
        QCOMPARE(storeValue(folder.path(), states), statesBefore);
        QCOMPARE(storeValue(folder.path(), touched), touchedBefore);
    }

    // Keys follow the order of the states loaded: where one is missing or
    // cannot be read, the history loaded ends.
    void aDamagedStateEndsTheHistoryLoaded_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("missing") << "DELETE FROM states WHERE seq = 2";
        QTest::newRow("unreadable") << "UPDATE states SET map = x'0000000a0102' WHERE seq = 2";
    }
    void aDamagedStateEndsTheHistoryLoaded()
    {
        QFETCH(QString, damage);
        QTemporaryDir folder;
        {
            HistorySession session(folder.path());
            session.record({mapNamed(QStringLiteral("A")), mapNamed(QStringLiteral("B")), mapNamed(QStringLiteral("C")),
                            mapNamed(QStringLiteral("D"))});
        }
        storeValue(folder.path(), damage);

        HistorySession next(folder.path());
        QCOMPARE(names(next.undoneStates()), strings({"D", "C"}));
    }

    void twoSessionsAtOnceKeepTheirOwnHistories()
    {
        QTemporaryDir folder;
        {
            auto first = std::make_unique<HistorySession>(folder.path());
            HistorySession second(folder.path());
            first->history.record(mapNamed(QStringLiteral("a1")));
            second.history.record(mapNamed(QStringLiteral("b1")));
            second.history.record(mapNamed(QStringLiteral("b2")));
            second.history.undo();
            first->history.record(mapNamed(QStringLiteral("a2")));
            first.reset();
        }

        // The second ended last, though the first was written last; a
        // session opened meanwhile takes the other.
        HistorySession next(folder.path());
        HistorySession other(folder.path());
        QCOMPARE(names(next.undoneStates()), strings({"b1", ""}));
        QCOMPARE(names(other.undoneStates()), strings({"a2", "a1", ""}));
    }

    void aHistoryKeepsItsNewestStates()
    {
        QTemporaryDir folder;
        const int recorded = HistoryBounds::KeptStates + 20;
        {
            HistorySession session(folder.path());
            for (int i = 1; i <= recorded; ++i)
                session.history.record(mapNamed(QString::number(i), qint16(i)));
        }
        QCOMPARE(storeValue(folder.path(), QStringLiteral("SELECT count(*) FROM states")), qint64(HistoryBounds::KeptStates));

        HistorySession next(folder.path());
        const QStringList shown = names(next.undoneStates());
        // The new session's start state takes one place of the history's.
        QCOMPARE(shown.size(), HistoryBounds::KeptStates - 1);
        QCOMPARE(shown.first(), QString::number(recorded));
        QCOMPARE(shown.last(), QString::number(recorded - HistoryBounds::KeptStates + 2));
    }

    void aHistoryKeepsAtMostItsBytes()
    {
        QTemporaryDir folder;
        const qint64 keptBytes = 256 * 1024;
        HistorySession session(folder.path(), keptBytes);
        TileMap large;
        // Random letters compress to about 5 bits each: some 40 KiB a state.
        const int states = 20;
        for (int i = 0; i < states; ++i) {
            large.name = QString::number(i);
            large.cells[0].Event = randomText(64 * 1024);
            session.history.record(large);
        }
        session.write();

        const qint64 kept = storeValue(folder.path(), QStringLiteral("SELECT sum(length(map)) FROM states"));
        QVERIFY2(kept <= keptBytes && kept > keptBytes / 2, qPrintable(QString::number(kept)));
        QVERIFY(storeValue(folder.path(), QStringLiteral("SELECT count(*) FROM states")) < states);
        QCOMPARE(storeValue(folder.path(), QStringLiteral("SELECT max(seq) FROM states")), qint64(states));
        // The newest is kept even when it alone is over the bound.
        large.cells[0].Event = randomText(1024 * 1024);
        session.history.record(large);
        session.write();
        QCOMPARE(storeValue(folder.path(), QStringLiteral("SELECT count(*) FROM states")), qint64(1));
        QCOMPARE(storeValue(folder.path(), QStringLiteral("SELECT max(seq) FROM states")), qint64(states + 1));
    }

    // The pages that dropped states leave are given back: the file stays
    // within twice the bytes the history keeps, and a few pages of tables.
    // A store made before that is rewritten once, as it is opened.
    void theFileShrinksWithTheHistory_data()
    {
        QTest::addColumn<bool>("madeBefore");
        QTest::newRow("large states dropped") << false;
        QTest::newRow("a store made before") << true;
    }
    void theFileShrinksWithTheHistory()
    {
        QFETCH(bool, madeBefore);
        QTemporaryDir folder;
        const qint64 keptBytes = 256 * 1024;
        TileMap large;
        if (madeBefore) {
            fillStoreOfOldFormat(folder.path());
        } else {
            HistorySession session(folder.path(), keptBytes);
            for (int i = 0; i < 20; ++i) {
                large.name = QString::number(i);
                large.cells[0].Event = randomText(i < 19 ? 64 * 1024 : 1024 * 1024);
                session.history.record(large);
            }
            session.write();
        }
        {
            HistorySession session(folder.path(), keptBytes);
            session.record({mapNamed(QStringLiteral("small 1")), mapNamed(QStringLiteral("small 2"))});
        }

        const qint64 kept = storeValue(folder.path(), QStringLiteral("SELECT sum(length(map)) FROM states"));
        const qint64 pageSize = storeValue(folder.path(), QStringLiteral("PRAGMA page_size"));
        const qint64 fileSize = QFileInfo(QDir(folder.path()).filePath(HistoryStore::fileName())).size();
        QVERIFY2(fileSize <= 2 * kept + 16 * pageSize, qPrintable(QStringLiteral("%1 bytes keep %2").arg(fileSize).arg(kept)));
        QCOMPARE(storeValue(folder.path(), QStringLiteral("PRAGMA auto_vacuum")), qint64(2));
        QCOMPARE(storeValue(folder.path(), QStringLiteral("SELECT count(*) FROM states")), qint64(madeBefore ? 6 : 3));
    }

    // The bound case, as the window makes it: states of long events, more
    // than the store keeps, all undone, then a step that drops every state
    // stored after the start. At every step the file stays within the
    // bound and one state more, and the log within its own bound and one
    // state more; once states are dropped, the file shrinks with each step
    // while the session goes on, down to a few pages.
    void theFileKeepsItsBoundStepByStep()
    {
        QTemporaryDir folder;
        const QString store = QDir(folder.path()).filePath(HistoryStore::fileName());
        HistorySession session(folder.path());
        QVERIFY(session.keeping);
        TileMap large = mapOfLongEvents();
        const qint64 state = StoredMap(large).size();
        const qint64 page = storeValue(folder.path(), QStringLiteral("PRAGMA page_size"));
        const qint64 slack = 64 * page;
        struct Sizes
        {
            qint64 file = 0;
            qint64 log = 0;
        };
        const auto step = [&](const TileMap &map) {
            session.history.record(map);
            session.write();
            return Sizes{QFileInfo(store).size(), QFileInfo(store + QStringLiteral("-wal")).size()};
        };
        const auto describe = [](const Sizes &sizes, int i) {
            return QStringLiteral("step %1: file %2, log %3").arg(i).arg(sizes.file).arg(sizes.log).toUtf8();
        };

        const int strokes = int(HistoryBounds::KeptStoredBytes / state) * 3 / 2;
        for (int i = 0; i < strokes; ++i) {
            large.cells[i % CellCount].FXType = qint16((large.cells[i % CellCount].FXType + 1) % 4);
            const Sizes sizes = step(large);
            QVERIFY2(sizes.file <= HistoryBounds::KeptStoredBytes + state + slack, describe(sizes, i).constData());
            QVERIFY2(sizes.log <= HistoryBounds::LogBytes + state + slack, describe(sizes, i).constData());
        }
        while (session.history.canUndo())
            session.history.undo();
        Sizes last = step(mapNamed(QStringLiteral("drops them all")));
        QVERIFY2(last.log <= slack, describe(last, strokes).constData());

        const qint64 reclaimed = HistoryBounds::ReclaimedPagesPerWrite * page;
        for (int i = 1; last.file > slack; ++i) {
            const Sizes sizes = step(mapNamed(QString::number(i)));
            QVERIFY2(sizes.file <= last.file - reclaimed + slack / 4, describe(sizes, strokes + i).constData());
            QVERIFY2(sizes.log <= slack, describe(sizes, strokes + i).constData());
            last = sizes;
        }
    }

    void theStoreKeepsTheHistoriesTouchedLast()
    {
        QTemporaryDir folder;
        {
            // Open at once, each session takes a history of its own.
            std::vector<std::unique_ptr<HistorySession>> sessions;
            for (int i = 0; i < HistoryBounds::KeptHistories + 3; ++i) {
                sessions.push_back(std::make_unique<HistorySession>(folder.path()));
                sessions.back()->history.record(mapNamed(QStringLiteral("h%1").arg(i)));
            }
            // Closed in the order they were opened.
            while (!sessions.empty())
                sessions.erase(sessions.begin());
        }
        QCOMPARE(storeValue(folder.path(), QStringLiteral("SELECT count(*) FROM histories")),
                 qint64(HistoryBounds::KeptHistories + 3));

        HistorySession next(folder.path());
        QCOMPARE(storeValue(folder.path(), QStringLiteral("SELECT count(*) FROM histories")),
                 qint64(HistoryBounds::KeptHistories));
        QCOMPARE(storeValue(folder.path(), QStringLiteral("SELECT count(DISTINCT history) FROM states")),
                 qint64(HistoryBounds::KeptHistories));
        // The last closed is continued; the first ones closed are gone.
        QCOMPARE(names(next.undoneStates()),
                 (QStringList{QStringLiteral("h%1").arg(HistoryBounds::KeptHistories + 2), QString()}));
        QCOMPARE(QDir(folder.path()).entryList({QStringLiteral("*.lock")}).size(), 1);
    }

    // The editor's wiring: the store on its own thread.
    void theKeeperWritesEachStepAsItHappens()
    {
        QTemporaryDir folder;
        {
            UndoHistory history{TileMap()};
            auto *keeper = new HistoryKeeper(history, folder.path());
            QSignalSpy opened(keeper, &HistoryKeeper::opened);
            QVERIFY(opened.wait());
            QCOMPARE(opened.first().first().toBool(), true);

            history.record(mapNamed(QStringLiteral("A")));
            QTRY_COMPARE(storeValue(folder.path(), QStringLiteral("SELECT count(*) FROM states")),
                         qint64(2));
            history.record(mapNamed(QStringLiteral("B")));
            history.undo();
            // Closing waits for the writes queued so far.
        }
        UndoHistory history{TileMap()};
        auto *keeper = new HistoryKeeper(history, folder.path());
        QSignalSpy opened(keeper, &HistoryKeeper::opened);
        QVERIFY(!history.canUndo());
        QVERIFY(opened.wait());
        QVERIFY(history.canUndo());
        QCOMPARE(history.undo().name, QStringLiteral("A"));
        QCOMPARE(history.undo(), TileMap());
        QVERIFY(!history.canUndo());
    }

    // Closed at once, while the store opens, a session still keeps its step.
    void closingWhileTheStoreOpensLosesNoStep()
    {
        QTemporaryDir folder;
        {
            HistorySession session(folder.path());
            session.record({mapNamed(QStringLiteral("A")), mapNamed(QStringLiteral("B"))});
        }
        {
            UndoHistory history{TileMap()};
            new HistoryKeeper(history, folder.path());
            history.record(mapNamed(QStringLiteral("C")));
        }
        HistorySession last(folder.path());
        QCOMPARE(names(last.undoneStates()), strings({"C", "", "B", "A", ""}));
    }

    // The same wiring across the thread: a session that undoes into what the
    // last one undid leaves it for the next.
    void theKeeperKeepsWhatCanBeRedone()
    {
        QTemporaryDir folder;
        for (const QString &undone : {QStringLiteral("A B < <"), QStringLiteral("<")}) {
            UndoHistory history{TileMap()};
            auto *keeper = new HistoryKeeper(history, folder.path());
            QSignalSpy opened(keeper, &HistoryKeeper::opened);
            QVERIFY(opened.wait());
            for (const QString &step : undone.split(u' ')) {
                if (step == u'<')
                    history.undo();
                else
                    history.record(mapNamed(step));
            }
        }
        HistorySession last(folder.path());
        last.history.undo();
        QCOMPARE(last.history.redo().name, QStringLiteral("A"));
        QCOMPARE(last.history.redo().name, QStringLiteral("B"));
        QVERIFY(!last.history.canRedo());
    }
};

QTEST_GUILESS_MAIN(tst_HistoryStore)
#include "tst_historystore.moc"
