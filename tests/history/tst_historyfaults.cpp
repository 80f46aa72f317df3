/*
 * Checks where the kept history lives, who may read it, and what a start does when its store is
 * damaged, locked or cannot be made. The fault tests prepare a temporary folder, start the driver
 * on it through probe(), and compare its stdout, its stderr lines and the files it leaves behind.
 * The tests of the folder's path and of the file modes work inside this process instead; they
 * change its environment or umask, which outlive a single test, so both put the old value back.
 * Where a real store is needed, fillStore() leaves one whose newest map is named "39".
 */
#include "historysession.h"

#include "history/historybounds.h"
#include "history/historyfolder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

#include <sys/stat.h>

// A store that cannot be used never stops a start: historydriver's probe
// opens it as the editor does, in a process of its own, and what it says on
// stderr is one line.
class tst_HistoryFaults : public QObject
{
    Q_OBJECT

    struct Probe
    {
        // What the driver printed on stdout, trimmed: "keeping 1" or "keeping 0", or a text of
        // probe()'s own that matches neither when the run failed.
        QString out;
        QStringList errLines;
        // Spans the whole life of the process, its start and end included, so it can only serve as
        // a lower bound for a wait inside it.
        qint64 milliseconds = 0;
    };

    // Blocks until the driver has ended. A failed run is not reported here but through out, so a
    // caller must compare out before it trusts the other two fields, which are then empty and 0.
    static Probe probe(const QString &folder)
    {
        QProcess driver;
        QElapsedTimer timer;
        timer.start();
        driver.start(QStringLiteral(HISTORY_DRIVER), {QStringLiteral("probe"), folder});
        // waitForFinished() is also false when the program could not be started, so a wrong driver
        // path ends here too, as do a crash and an exit code other than 0.
        if (!driver.waitForFinished(30000) || driver.exitStatus() != QProcess::NormalExit || driver.exitCode() != 0)
            return {QStringLiteral("did not end well"), {}, 0};
        const QString err = QString::fromLocal8Bit(driver.readAllStandardError());
        return {QString::fromLocal8Bit(driver.readAllStandardOutput()).trimmed(),
                err.split(u'\n', Qt::SkipEmptyParts), timer.elapsed()};
    }

    static QString storeFile(const QTemporaryDir &dir) { return dir.filePath(HistoryStore::fileName()); }

    // The permission bits of path with setuid, setgid and sticky, so that a stray special bit
    // fails a comparison too. A path that cannot be read gives -1, which equals no expected mode.
    static int mode(const QString &path)
    {
        struct stat status;
        return stat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 07777) : -1;
    }

    // The modes of the files in folder, by name.
    static QMap<QString, int> fileModes(const QString &folder)
    {
        QMap<QString, int> modes;
        for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
            modes[name] = mode(QDir(folder).filePath(name));
        return modes;
    }

    // The same file names, each with mode 0600. Comparing two whole maps checks every file at once
    // and prints the names on a mismatch, but an empty map equals its own expectation, so callers
    // must check separately that the files are there.
    static QMap<QString, int> allUserOnly(const QMap<QString, int> &modes)
    {
        QMap<QString, int> expected;
        for (auto it = modes.begin(); it != modes.end(); ++it)
            expected[it.key()] = 0600;
        return expected;
    }

    // A store of many pages, as a session leaves it.
    static void fillStore(const QString &folder)
    {
        // No write() is called: the steps are in the store once the session has been destroyed at
        // the end of this function, and callers may touch the file only after that.
        HistorySession session(folder);
        TileMap map;
        for (int i = 0; i < 40; ++i) {
            map.name = QString::number(i);
            // Each step fills one more cell and keeps the earlier ones, so the maps grow. A 64-bit
            // number has at most 20 digits, which makes an event of at most 4000 characters.
            map.cells[i].Event = QString::number(QRandomGenerator::global()->generate64()).repeated(200);
            session.history.record(map);
        }
    }

private slots:
    void historyFolderFollowsXdgStateHome_data()
    {
        QTest::addColumn<QByteArray>("variable");
        QTest::addColumn<QString>("folder");
        // An empty variable stands for an unset one in this table.
        QTest::newRow("set") << QByteArray("/state-home") << "/state-home/tessellon";
        const QString underHome = QDir::homePath() + QStringLiteral("/.local/state/tessellon");
        QTest::newRow("unset") << QByteArray() << underHome;
        QTest::newRow("relative, so ignored") << QByteArray("state") << underHome;
    }
    void historyFolderFollowsXdgStateHome()
    {
        QFETCH(QByteArray, variable);
        QFETCH(QString, folder);
        // nullopt records that the variable was unset, which is restored differently from a
        // variable that was set but empty.
        const std::optional<QByteArray> kept =
            qEnvironmentVariableIsSet("XDG_STATE_HOME") ? std::optional(qgetenv("XDG_STATE_HOME")) : std::nullopt;
        if (variable.isEmpty())
            qunsetenv("XDG_STATE_HOME");
        else
            qputenv("XDG_STATE_HOME", variable);
        // The result is only stored here and compared after the environment is restored, because a
        // failing QCOMPARE returns from the function at once.
        const QString found = HistoryFolder();
        if (kept)
            qputenv("XDG_STATE_HOME", *kept);
        else
            qunsetenv("XDG_STATE_HOME");
        QCOMPARE(found, folder);
    }

    // Under the usual umask, files and folders are made readable by
    // everyone, and under umask 000 writable too; the kept maps are the
    // user's alone, with every folder made for them, also when an earlier
    // start left them open to all. Folders the user made keep their modes.
    void theHistoryIsTheUsersAlone_data()
    {
        QTest::addColumn<int>("mask");
        QTest::addColumn<bool>("leftOpen");
        for (const int mask : {022, 0}) {
            QTest::addRow("umask %03o, new folders", mask) << mask << false;
            QTest::addRow("umask %03o, a folder and store left open to all", mask) << mask << true;
        }
    }
    void theHistoryIsTheUsersAlone()
    {
        QFETCH(int, mask);
        QFETCH(bool, leftOpen);
        // For this test only, however it ends.
        struct Umask
        {
            mode_t before;
            // umask() returns the mask it replaces, so one call both sets the new one and
            // remembers the old. The destructor puts it back even when a failed check returns
            // early.
            explicit Umask(int mask) : before(umask(mode_t(mask))) {}
            ~Umask() { umask(before); }
        } const setMask(mask);
        QTemporaryDir dir;
        // The state folder and its parent are missing, as on a new account.
        const QStringList parents = {dir.filePath(QStringLiteral("home")), dir.filePath(QStringLiteral("home/state"))};
        const QString folder = parents.last() + QStringLiteral("/tessellon");
        if (leftOpen) {
            fillStore(folder);
            // Qt's permissions have one hex digit each for owner, user, group and other, so 0x7755
            // becomes mode 0755, and 0x6644 below becomes 0644.
            for (const QString &open : parents + QStringList{folder})
                QVERIFY(QFile::setPermissions(open, QFile::Permissions(0x7755)));
            for (const QString &name : fileModes(folder).keys())
                QVERIFY(QFile::setPermissions(QDir(folder).filePath(name), QFile::Permissions(0x6644)));
            // Made after the loop above, so its mode comes from the umask alone: 0644 under 022
            // and 0666 under 000.
            QFile journal(QDir(folder).filePath(HistoryStore::fileName() + QStringLiteral("-journal")));
            QVERIFY(journal.open(QIODevice::WriteOnly));
        }
        // Modes are taken twice because SQLite normally removes the -wal and -shm files when the
        // last connection closes; they can be seen only while the session lives, hence the inner
        // block.
        QMap<QString, int> whileOpen;
        {
            HistorySession session(folder);
            session.record({mapNamed(QStringLiteral("private"))});
            session.write();
            QVERIFY(session.keeping);
            whileOpen = fileModes(folder);
        }
        const QMap<QString, int> afterwards = fileModes(folder);

        QCOMPARE(mode(folder), 0700);
        // Parents that existed before keep their 0755, while those created along the way must be
        // 0700 whatever the umask.
        for (const QString &parent : parents)
            QCOMPARE(mode(parent), leftOpen ? 0755 : 0700);
        // Makes sure that the files in question were really there, since the comparison below
        // takes its expected names from the same map.
        const QStringList named = whileOpen.keys();
        for (const QString &end : {QStringLiteral(".sqlite-wal"), QStringLiteral(".sqlite-shm"), QStringLiteral(".lock")})
            QVERIFY2(named.filter(end).size() == 1, qPrintable(named.join(u' ')));
        QCOMPARE(whileOpen, allUserOnly(whileOpen));
        QCOMPARE(afterwards, allUserOnly(afterwards));
    }

    // Each damaged start sets one store aside; the oldest go, with their logs.
    void onlyTheNewestDamagedStoresAreKept()
    {
        QTemporaryDir dir;
        const QString store = storeFile(dir);
        const QStringList older = {
            QStringLiteral(".damaged-20240101T000000000"), QStringLiteral(".damaged-20250101T000000000"),
            QStringLiteral(".damaged-20250601T000000000"), QStringLiteral(".damaged-20260101T000000000")};
        const QStringList others{QStringLiteral(".damaged-20240101T000000000-wal"), QStringLiteral("")};
        for (const QString &suffix : older + others) {
            QFile file(store + suffix);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("damaged, no database");
        }

        const Probe started = probe(dir.path());

        QCOMPARE(started.out, QStringLiteral("keeping 1"));
        QStringList aside = QDir(dir.path()).entryList({HistoryStore::fileName() + QStringLiteral(".damaged-*")});
        // A log left behind would match the pattern as well and raise this count, so it also shows
        // that the -wal file of the oldest store has gone.
        QCOMPARE(aside.size(), HistoryBounds::KeptDamagedStores);
        // entryList() sorts by name, and the stamps have a fixed width with the year first, so
        // name order is age order: the two newest of the older stores come first, then the one set
        // aside by this start.
        QCOMPARE(aside.mid(0, 2), (QStringList{HistoryStore::fileName() + older.at(2),
                                               HistoryStore::fileName() + older.at(3)}));
        QVERIFY2(aside.last() > HistoryStore::fileName() + older.at(3), qPrintable(aside.last()));
    }

    void aDamagedStoreIsSetAside_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("garbage") << "garbage";
        QTest::newRow("text") << "text";
        QTest::newRow("truncated") << "truncated";
        QTest::newRow("pages overwritten") << "overwritten";
    }
    void aDamagedStoreIsSetAside()
    {
        QFETCH(QString, damage);
        QTemporaryDir dir;
        QFile store(storeFile(dir));
        if (damage == u"truncated" || damage == u"overwritten") {
            fillStore(dir.path());
            QVERIFY(store.open(QIODevice::ReadWrite));
            // More than 65536 bytes, so that half of it is still a sizeable file and the
            // overwritten range below, bytes 4096 to 20479, lies well inside.
            QVERIFY(store.size() > 16 * 4096);
            if (damage == u"truncated") {
                QVERIFY(store.resize(store.size() / 2));
            } else {
                // The first 4096 bytes stay as they were, with SQLite's file header in them, so
                // the file still looks like a database at its start and the damage shows only
                // further in.
                QVERIFY(store.seek(4096));
                QVERIFY(store.write(QByteArray(4 * 4096, '\x5a')) == 4 * 4096);
            }
        } else {
            QVERIFY(store.open(QIODevice::WriteOnly));
            QByteArray bytes(20000, Qt::Uninitialized);
            for (char &c : bytes)
                c = damage == u"text" ? char('a' + QRandomGenerator::global()->bounded(26))
                                      : char(QRandomGenerator::global()->bounded(256));
            store.write(bytes);
        }
        store.close();
        QFile damaged(store.fileName());
        QVERIFY(damaged.open(QIODevice::ReadOnly));
        // Kept to prove below that setting a store aside moves its bytes unchanged.
        const QByteArray damagedBytes = damaged.readAll();
        damaged.close();

        const Probe started = probe(dir.path());

        QCOMPARE(started.out, QStringLiteral("keeping 1"));
        QVERIFY2(started.errLines.size() == 1, qPrintable(started.errLines.join(u'\n')));
        QVERIFY2(started.errLines.first().contains(QStringLiteral("could not be read")), qPrintable(started.errLines.first()));
        const QStringList aside = QDir(dir.path()).entryList({HistoryStore::fileName() + QStringLiteral(".damaged-*")});
        QCOMPARE(aside.size(), 1);
        QVERIFY2(started.errLines.first().contains(QStringLiteral("set aside as ") + aside.first()),
                 qPrintable(started.errLines.first()));
        QCOMPARE(mode(dir.filePath(aside.first())), 0600);
        QFile setAside(dir.filePath(aside.first()));
        QVERIFY(setAside.open(QIODevice::ReadOnly));
        QCOMPARE(setAside.readAll(), damagedBytes);
        // The fresh store kept the probe's step and is read quietly.
        const Probe next = probe(dir.path());
        QCOMPARE(next.out, QStringLiteral("keeping 1"));
        QCOMPARE(next.errLines, QStringList());
    }

    void aLockedStoreIsLeftAlone()
    {
        const QString sqlite = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
        if (sqlite.isEmpty())
            QSKIP("sqlite3 is not installed");
        QTemporaryDir dir;
        fillStore(dir.path());
        QProcess holder;
        holder.start(sqlite, {storeFile(dir)});
        // The answer to SELECT can come only after BEGIN EXCLUSIVE has run, so reading "held"
        // proves that the lock is taken before the probe starts.
        holder.write("BEGIN EXCLUSIVE;\nSELECT 'held';\n");
        QTRY_VERIFY(holder.canReadLine() || (holder.waitForReadyRead(100) && holder.canReadLine()));
        QCOMPARE(holder.readLine().trimmed(), QByteArray("held"));

        const Probe started = probe(dir.path());

        QCOMPARE(started.out, QStringLiteral("keeping 0"));
        QVERIFY2(started.errLines.size() == 1, qPrintable(started.errLines.join(u'\n')));
        QVERIFY2(started.errLines.first().contains(QStringLiteral("is in use by another program; this session keeps no history")),
                 qPrintable(started.errLines.first()));
        // It was waited for two seconds, not given up on at once.
        QVERIFY2(started.milliseconds >= 2000, qPrintable(QString::number(started.milliseconds)));
        // End of input ends sqlite3, which drops its open transaction and with it the lock.
        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished(10000));
        // A lock must not be mistaken for damage, which would move a good store away.
        QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("*.damaged-*")}), QStringList());
        HistorySession next(dir.path());
        // The last map of fillStore(), not the probe's, so the locked store came through whole and
        // took nothing from the session without history.
        QCOMPARE(next.history.undo().name, QStringLiteral("39"));
    }

    void aFolderThatCannotBeMadeLeavesTheSessionWithoutHistory()
    {
        QTemporaryDir dir;
        // A regular file in place of a parent folder makes creation fail for every user, root
        // included, which removing write permission would not.
        QFile blocker(dir.filePath(QStringLiteral("file")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();

        const Probe started = probe(blocker.fileName() + QStringLiteral("/tessellon"));

        QCOMPARE(started.out, QStringLiteral("keeping 0"));
        QVERIFY2(started.errLines.size() == 1, qPrintable(started.errLines.join(u'\n')));
        QVERIFY2(started.errLines.first().contains(QStringLiteral("this session keeps no history")),
                 qPrintable(started.errLines.first()));
    }
};

QTEST_GUILESS_MAIN(tst_HistoryFaults)
#include "tst_historyfaults.moc"
