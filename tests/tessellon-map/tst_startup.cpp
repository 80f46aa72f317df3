// Which Qt libraries tessellon-map loads: the commands that make no picture
// start with Qt Core alone, as git starts textconv for every version it
// shows; render and --png load Qt GUI when they run.

#include "maptestsupport.h"
#include "toolrun.h"

#include "tiled/tiledfile.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QByteArray QtGui = "libQt6Gui.so";

QByteArray islandMap()
{
    QByteArray content = "Island\r\n";
    for (int i = 0; i < CellCount; ++i)
        content += QByteArray::number(i % TileTypes) + ":" + QByteArray::number(i % 2) + ":0\r\n";
    return content;
}

// The libraries that the dynamic linker loaded into every process the
// command ran as, a hand-over to another program included, as
// LD_DEBUG=libs tells them.
QByteArray loadedLibraries(const QStringList &arguments, const QString &folder, int &status)
{
    const QString log = QDir(folder).filePath(QStringLiteral("libraries"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("libs"));
    environment.insert(QStringLiteral("LD_DEBUG_OUTPUT"), log);
    status = RunProgram(QStringLiteral(TESSELLON_MAP_PROGRAM), arguments, folder, environment).status;
    QByteArray libraries;
    for (const QString &name : QDir(folder).entryList({QStringLiteral("libraries.*")})) {
        libraries += fileContent(QDir(folder).filePath(name));
        QFile::remove(QDir(folder).filePath(name));
    }
    return libraries;
}

QByteArray processMaps(qint64 pid)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    return maps.open(QIODevice::ReadOnly) ? maps.readAll() : QByteArray();
}

// Whether the process waits, asleep, as it does in a read of a pipe.
bool asleep(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    // "PID (NAME) STATE ...": the name may hold spaces and parentheses.
    const qsizetype end = line.lastIndexOf(')');
    return end >= 0 && line.mid(end + 2, 1) == "S";
}

} // namespace

class tst_Startup : public QObject
{
    Q_OBJECT

    QTemporaryDir m_work;

    QString path(const char *name) const { return m_work.filePath(QLatin1String(name)); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_work.isValid());
        QByteArray changed = islandMap();
        changed.replace("Island", "Isle");
        TileMap map;
        QVERIFY(readMap(islandMap(), map).ok());
        QVERIFY(writeFile(path("island.cms"), islandMap()));
        QVERIFY(writeFile(path("isle.cms"), changed));
        QVERIFY(writeFile(path("island.tmx"), ExportTiled(TiledFormat::Tmx, map, QStringLiteral("tiles.png"))));
    }

    void onlyPicturesLoadQtGui_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("loadsGui");
        QTest::newRow("check") << strings({"check", "island.cms"}) << 0 << false;
        QTest::newRow("textconv") << strings({"textconv", "island.cms"}) << 0 << false;
        QTest::newRow("diff") << strings({"diff", "island.cms", "isle.cms"}) << 1 << false;
        QTest::newRow("diff, JSON") << strings({"diff", "--format", "json", "island.cms", "isle.cms"}) << 1 << false;
        QTest::newRow("merge") << strings({"merge", "island.cms", "island.cms", "isle.cms", "-o", "merged.cms"}) << 0
                               << false;
        QTest::newRow("merge-driver") << strings({"merge-driver", "island.cms", "ours.cms", "isle.cms"}) << 0 << false;
        QTest::newRow("export") << strings({"export", "island.cms", "-o", "exported.tmx"}) << 0 << false;
        QTest::newRow("import") << strings({"import", "island.tmx", "-o", "imported.cms"}) << 0 << false;
        QTest::newRow("help") << strings({"render", "--help"}) << 0 << false;
        QTest::newRow("render") << strings({"render", "island.cms", "-o", "island.png"}) << 0 << true;
        QTest::newRow("diff --png")
            << strings({"diff", "island.cms", "isle.cms", "--png", "diff.png"}) << 1 << true;
        QTest::newRow("merge --png") << strings({"merge", "island.cms", "island.cms", "isle.cms", "-o", "m.cms",
                                                    "--png", "merge.png"})
                                     << 0 << true;
    }
    void onlyPicturesLoadQtGui()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(bool, loadsGui);
        QVERIFY(writeFile(path("ours.cms"), islandMap()));

        int ran = -1;
        const QByteArray libraries = loadedLibraries(arguments, m_work.path(), ran);

        QCOMPARE(ran, status);
        QVERIFY2(libraries.contains("libQt6Core.so"), "LD_DEBUG gave no list of libraries");
        QCOMPARE(libraries.contains(QtGui), loadsGui);
    }

    // textconv as git runs it from a pipe: while it waits for the rest of
    // the map, the running process holds Qt Core and not Qt GUI.
    void textconvRunsWithoutQtGui()
    {
        QProcess tool;
        tool.start(QStringLiteral(TESSELLON_MAP_PROGRAM), {QStringLiteral("textconv"), QStringLiteral("-")});
        QVERIFY(tool.waitForStarted());
        const QByteArray map = islandMap();
        tool.write(map.first(map.size() / 2));
        QVERIFY(tool.waitForBytesWritten());

        QTRY_VERIFY(asleep(tool.processId()) && processMaps(tool.processId()).contains("libQt6Core.so"));
        const QByteArray maps = processMaps(tool.processId());
        QVERIFY2(!maps.contains(QtGui), maps.constData());

        tool.write(map.mid(map.size() / 2));
        tool.closeWriteChannel();
        QVERIFY(tool.waitForFinished());
        QCOMPARE(tool.exitCode(), 0);
        QVERIFY(tool.readAllStandardOutput().startsWith("name: \"Island\"\ncell 0 (column 0, row 0, line 2): "));
    }
};

QTEST_GUILESS_MAIN(tst_Startup)
#include "tst_startup.moc"
