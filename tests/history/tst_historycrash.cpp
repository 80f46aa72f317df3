#include "history/storedmap.h"

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

// A driver makes random steps with a store attached and is killed with
// SIGKILL at random moments. After each restart, what Ctrl+Z shows must be a
// state the driver really had; the first one, the state after the last step
// stored, at most a second older than the kill. Two drivers: the history and
// its store alone, stepping through the map's operations, and the whole
// editor, stepping through its controls with real pointer and key events.
class tst_HistoryCrash : public QObject
{
    Q_OBJECT

    // A state the driver had, and since when (0 for a start state, which is
    // stored only with a later step).
    struct Line
    {
        qint64 time = 0;
        QByteArray state;
    };

    // A step is in the store within this long after it ends.
    static constexpr qint64 StoredWithin = 1000;

    QTemporaryDir m_dir;
    QString m_driver = QStringLiteral(HISTORY_DRIVER);
    // The state folder the drivers share, in m_dir.
    QString m_store = QStringLiteral("state");
    // CRASH_SEED=N repeats a run; the seed is printed at the start.
    const quint32 m_seed = qEnvironmentVariableIsSet("CRASH_SEED") ? quint32(qEnvironmentVariableIntValue("CRASH_SEED"))
                                                                   : QRandomGenerator::global()->generate();
    QRandomGenerator m_random{m_seed};
    int m_checked = 0;
    int m_newest = 0;
    qint64 m_lag = 0;

    QString recordFile(const QString &name = QStringLiteral("record")) const { return m_dir.filePath(name); }

    QList<Line> record(const QString &name = QStringLiteral("record")) const
    {
        QFile file(recordFile(name));
        QList<Line> lines;
        if (!file.open(QIODevice::ReadOnly))
            return lines;
        // A line cut by the kill has no end.
        for (const QByteArray &line : file.readAll().split('\n')) {
            const qsizetype space = line.indexOf(' ');
            if (space > 0)
                lines.append({line.left(space).toLongLong(), QByteArray::fromBase64(line.mid(space + 1))});
        }
        return lines;
    }

    static QByteArray nextLine(QProcess &driver)
    {
        while (!driver.canReadLine()) {
            if (!driver.waitForReadyRead(30000))
                return QByteArray();
        }
        return driver.readLine().trimmed();
    }

    // Starts the driver for count steps, keeping its record under name;
    // returns the states its Ctrl+Z showed once it is ready. A driver told to
    // wait stays idle after its last step until it is killed.
    QList<QByteArray> start(QProcess &driver, int count, const QString &name = QStringLiteral("record"),
                            bool wait = false)
    {
        driver.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QStringList arguments{QStringLiteral("steps"), m_dir.filePath(m_store), recordFile(name),
                              QString::number(m_random.generate()), QString::number(count)};
        if (wait)
            arguments << QStringLiteral("wait");
        driver.start(m_driver, arguments);
        QList<QByteArray> shown;
        for (QByteArray line = nextLine(driver); line.startsWith("shown "); line = nextLine(driver))
            shown << QByteArray::fromBase64(line.mid(6));
        return shown;
    }

    // What a start showed, against the record kept until the last run ended at end.
    void check(const QList<QByteArray> &shown, const QList<Line> &before, qint64 end)
    {
        // The last state each step left, newest first.
        qsizetype newest = -1;
        for (qsizetype i = before.size() - 1; i >= 0 && newest < 0; --i) {
            if (before.at(i).state == shown.value(0))
                newest = i;
        }
        qsizetype missing = before.size();
        for (qsizetype i = before.size() - 1; i > newest; --i) {
            if (before.at(i).time > 0)
                missing = i;
        }
        // How long before the end the oldest step missing from the store ended.
        const qint64 lag = missing < before.size() ? end - before.at(missing).time : 0;
        m_lag = qMax(m_lag, lag);
        m_newest += missing == before.size() && !shown.isEmpty();
        QVERIFY2(lag <= StoredWithin, qPrintable(QStringLiteral("a step %1 ms before the end is not in the store").arg(lag)));
        QVERIFY2(shown.isEmpty() || newest >= 0, "the first Ctrl+Z shows a map the driver never had");
        for (const QByteArray &state : shown) {
            QVERIFY2(std::any_of(before.begin(), before.end(), [&](const Line &line) { return line.state == state; }),
                     "Ctrl+Z shows a map the driver never had");
            QVERIFY(MapFromStored(state));
            ++m_checked;
        }
    }

private slots:
    void killedAtRandomMomentsLosesAtMostTheLastSecond_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<int>("kills");
        QTest::addColumn<int>("steps");
        QTest::newRow("history alone") << QStringLiteral(HISTORY_DRIVER) << 40 << 30;
        QTest::newRow("editor") << QStringLiteral(EDITOR_DRIVER) << 30 << 12;
    }
    void killedAtRandomMomentsLosesAtMostTheLastSecond()
    {
        QFETCH(QString, program);
        QFETCH(int, kills);
        QFETCH(int, steps);
        m_driver = program;
        m_store = QStringLiteral("state ") + QString::fromLatin1(QTest::currentDataTag());
        const QString name = QStringLiteral("record ") + QString::fromLatin1(QTest::currentDataTag());
        m_checked = m_newest = 0;
        m_lag = 0;
        qInfo("seed %u", m_seed);
        qint64 end = 0;
        int restarts = 0;
        for (int run = 0; run <= kills; ++run) {
            const QList<Line> before = record(name);
            // Every other kill comes while the driver is idle after its last
            // step, up to 1.5 s later, so that steps older than a second are due.
            const bool idle = m_random.bounded(2) == 0;
            const int killAtStep = int(m_random.bounded(1, steps));
            QProcess driver;
            const QList<QByteArray> shown =
                start(driver, run == kills ? 20 : idle ? killAtStep : 100000, name, idle && run < kills);
            QVERIFY2(driver.state() == QProcess::Running || run == kills, "the driver ended before it was ready");
            check(shown, before, end);
            if (QTest::currentTestFailed())
                return;
            restarts += run > 0;
            if (run == kills) {
                QVERIFY(driver.waitForFinished(30000));
                QCOMPARE(driver.exitStatus(), QProcess::NormalExit);
                QCOMPARE(driver.exitCode(), 0);
            } else {
                const QByteArray killAt = "step " + QByteArray::number(killAtStep);
                for (QByteArray line = nextLine(driver); line != killAt; line = nextLine(driver))
                    QVERIFY2(!line.isEmpty(), "the driver stopped");
                if (idle)
                    QVERIFY2(!driver.waitForFinished(int(m_random.bounded(1500))), "the idle driver ended");
                driver.kill();
                QVERIFY(driver.waitForFinished(30000));
            }
            end = QDateTime::currentMSecsSinceEpoch();
        }

        // After an end without a kill, Ctrl+Z shows the last step exactly.
        const QList<Line> before = record(name);
        QProcess driver;
        const QList<QByteArray> shown = start(driver, 0, name);
        QVERIFY(!shown.isEmpty());
        QCOMPARE(shown.first(), before.last().state);
        check(shown, before, end);
        QVERIFY(driver.waitForFinished(30000));
        qInfo("%d kills, %d restarts, %d shown states checked; the first Ctrl+Z showed the last step %d times,"
              " the oldest step missing was %lld ms old",
              kills, restarts + 1, m_checked, m_newest, m_lag);
    }

    // Two editors at once, each a process of its own, write to one store;
    // afterwards each history holds its own editor's last step.
    void twoEditorsAtOnceKeepTheirOwnHistories()
    {
        m_driver = QStringLiteral(HISTORY_DRIVER);
        m_store = QStringLiteral("two");
        QProcess longer;
        QProcess shorter;
        QVERIFY(start(longer, 1000, QStringLiteral("longer")).isEmpty());
        QVERIFY(start(shorter, 30, QStringLiteral("shorter")).isEmpty());
        QVERIFY(shorter.waitForFinished(30000));
        QCOMPARE(longer.state(), QProcess::Running);
        QVERIFY(longer.waitForFinished(30000));
        QCOMPARE(shorter.exitCode() + longer.exitCode(), 0);

        // The editor that ended last is continued; one started while it runs
        // continues the other.
        QProcess holding;
        QProcess other;
        const QList<QByteArray> continued = start(holding, 100000, QStringLiteral("continued"));
        const QList<QByteArray> otherContinued = start(other, 0, QStringLiteral("other"));
        holding.kill();
        QVERIFY(other.waitForFinished(30000));
        QVERIFY(!continued.isEmpty() && !otherContinued.isEmpty());
        QCOMPARE(continued.first(), record(QStringLiteral("longer")).last().state);
        QCOMPARE(otherContinued.first(), record(QStringLiteral("shorter")).last().state);
    }
};

QTEST_GUILESS_MAIN(tst_HistoryCrash)
#include "tst_historycrash.moc"
