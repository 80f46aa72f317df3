// The Tiled extension (packaging/tiled) in Debian's Tiled, driven through
// tiled --export-map as a user who linked it in: maps go from .cms to Tiled
// and back unchanged, and what the tool refuses reaches Tiled in its words.
// Exits with 77, which CTest counts as skipped, when Tiled is not installed.

#include "maptestsupport.h"

#include "render/tiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace {

struct Run
{
    int status = -1;
    QString err;
};

QByteArray island()
{
    return fileContent(QFINDTESTDATA("../../packaging/screenshot/island.cms"));
}

// The island with a tile type the editor does not know in cell 40 (line 42).
QByteArray badMap()
{
    QList<QByteArray> lines = island().split('\n');
    lines[41] = "7:0:1\r";
    return lines.join('\n');
}

// A TMX map, made by the tool's export, with its first cell flipped
// horizontally in Tiled's way: Tiled keeps it, import refuses it.
QByteArray flippedTmx(const QString &folder)
{
    const QString cms = QDir(folder).filePath(QStringLiteral("flipped.cms"));
    const QString tmx = QDir(folder).filePath(QStringLiteral("flipped.tmx"));
    QProcess process;
    if (!writeFile(cms, island()))
        return {};
    process.start(QStringLiteral(TESSELLON_MAP_PROGRAM), {QStringLiteral("export"), cms, QStringLiteral("-o"), tmx});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    QByteArray content = fileContent(tmx);
    const QByteArray data = "<data encoding=\"csv\">\n";
    const qsizetype first = content.indexOf(data) + data.size();
    const qsizetype comma = content.indexOf(',', first);
    const quint32 gid = content.mid(first, comma - first).toUInt();
    return content.replace(first, comma - first, QByteArray::number(gid | 0x80000000u));
}

} // namespace

class tst_TiledExtension : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QProcessEnvironment m_environment;

    QString path(const QString &name) const { return m_dir.filePath(name); }

    // Runs tiled --export-map in the environment of a user whose only Tiled
    // settings are the linked extension; PATH as given, or the one with the
    // built tessellon-map in front.
    Run exportMap(const QString &source, const QString &target, const QString &pathVariable = {})
    {
        QProcessEnvironment environment = m_environment;
        if (!pathVariable.isEmpty())
            environment.insert(QStringLiteral("PATH"), pathVariable);
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral("tiled"), {QStringLiteral("--export-map"), source, target});
        if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
            return {-1, QStringLiteral("tiled did not finish")};
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardError())};
    }

    // The temporary folders of the extension that are still there.
    QStringList leftInTemporaryFolder() const
    {
        return QDir(path(QStringLiteral("tmp"))).entryList({QStringLiteral("tessellon*")}, QDir::AllEntries);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        const QDir root(m_dir.path());
        for (const char *folder : {"home", "config/tiled/extensions", "data", "cache", "state", "runtime", "tmp", "bin",
                                   "nothing", "maps"})
            QVERIFY(root.mkpath(QLatin1String(folder)));
        QVERIFY(QFile::setPermissions(path(QStringLiteral("runtime")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        // As the README tells a Tiled user to link in the installed folder.
        QVERIFY(QFile::link(QStringLiteral(TESSELLON_TILED_EXTENSION), path(QStringLiteral("config/tiled/extensions/tessellon"))));
        QVERIFY(QFile::link(QStringLiteral(TESSELLON_MAP_PROGRAM), path(QStringLiteral("bin/tessellon-map"))));
        // The extension makes its temporary folders with mktemp.
        QVERIFY(QFile::link(QStandardPaths::findExecutable(QStringLiteral("mktemp")), path(QStringLiteral("nothing/mktemp"))));
        // A tessellon-map that says something of each map it imports, as
        // import does of what it fills in.
        QVERIFY(root.mkpath(QStringLiteral("chatty")));
        const QString chatty = path(QStringLiteral("chatty/tessellon-map"));
        QVERIFY(writeFile(chatty, "#!/bin/sh\n\"" TESSELLON_MAP_PROGRAM "\" \"$@\" || exit\n"
                                  "[ \"$1\" = import ] && echo \"$2:7: a note on the map\" >&2\nexit 0\n"));
        QVERIFY(QFile::setPermissions(chatty, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

        m_environment = QProcessEnvironment::systemEnvironment();
        m_environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        const QList<QPair<const char *, const char *>> folders{{"HOME", "home"},       {"XDG_CONFIG_HOME", "config"},
                                                               {"XDG_DATA_HOME", "data"}, {"XDG_CACHE_HOME", "cache"},
                                                               {"XDG_STATE_HOME", "state"}, {"XDG_RUNTIME_DIR", "runtime"},
                                                               {"TMPDIR", "tmp"}};
        for (const auto &[variable, folder] : folders)
            m_environment.insert(QLatin1String(variable), path(QLatin1String(folder)));
        m_environment.insert(QStringLiteral("PATH"),
                             path(QStringLiteral("bin")) + u':' + m_environment.value(QStringLiteral("PATH")));
    }

    // A map opened in Tiled through the extension and saved as TMX or JSON,
    // or straight back as a map file; the last step saves it as a map file
    // through the extension again, which gives back the same bytes.
    void mapsGoThroughTiledUnchanged_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("steps"); // the map file, then each file Tiled makes of the one before
        // Any map as the editor saves it: controls, lone CRs and all.
        QRandomGenerator random(7);
        TileMap read;
        readMap(randomMapFile(random, true), read);
        const QByteArray randomMap = savedMap(read);
        const QString start = QStringLiteral("start.cms"), back = QStringLiteral("back.cms");
        for (const auto &[name, content] : {std::pair{"island", island()}, std::pair{"random map", randomMap}}) {
            QTest::addRow("%s, by TMX", name) << content << QStringList{start, QStringLiteral("tiled.tmx"), back};
            QTest::addRow("%s, by JSON", name) << content << QStringList{start, QStringLiteral("tiled.tmj"), back};
            QTest::addRow("%s, map file to map file", name) << content << QStringList{start, back};
        }
    }
    void mapsGoThroughTiledUnchanged()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, steps);
        QTemporaryDir folder(path(QStringLiteral("maps/XXXXXX")));
        QString previous = folder.filePath(steps.first());
        QVERIFY(writeFile(previous, content));
        for (const QString &step : steps.mid(1)) {
            const QString next = folder.filePath(step);
            const Run result = exportMap(previous, next);
            QVERIFY2(result.status == 0, qPrintable(result.err));
            previous = next;
        }
        QCOMPARE(fileContent(previous), content);
        QCOMPARE(leftInTemporaryFolder(), QStringList());
    }

    // The map read through the extension shows its tiles in Tiled: its
    // tileset refers to the picture installed with the extension, which stays,
    // by its own path, not through the link in the user's extensions folder.
    void readMapsShowTheirTiles()
    {
        const QString cms = path(QStringLiteral("maps/shown.cms"));
        const QString tmx = path(QStringLiteral("maps/shown.tmx"));
        QVERIFY(writeFile(cms, island()));
        const Run result = exportMap(cms, tmx);
        QVERIFY2(result.status == 0, qPrintable(result.err));
        const QRegularExpressionMatch source =
            QRegularExpression(QStringLiteral("<image source=\"([^\"]+)\"")).match(QString::fromUtf8(fileContent(tmx)));
        QVERIFY(source.hasMatch());
        const QString picture = QDir::cleanPath(QDir(path(QStringLiteral("maps"))).filePath(source.captured(1)));
        QCOMPARE(picture, QFileInfo(QStringLiteral(TESSELLON_TILED_EXTENSION "/tessellon-tiles.png")).canonicalFilePath());
        QCOMPARE(QImage(picture).convertToFormat(QImage::Format_RGB32), TilesetPicture());
    }

    // What import says of a map that it writes reaches the user as well, as
    // said of the map being saved.
    void notesReachTiled()
    {
        const QString tmx = path(QStringLiteral("maps/noted.tmx"));
        const QString cms = path(QStringLiteral("maps/noted.cms"));
        QVERIFY(writeFile(path(QStringLiteral("maps/start.cms")), island()));
        QCOMPARE(exportMap(path(QStringLiteral("maps/start.cms")), tmx).status, 0);
        const QString chatty = path(QStringLiteral("chatty")) + u':' + m_environment.value(QStringLiteral("PATH"));

        const Run result = exportMap(tmx, cms, chatty);

        QVERIFY2(result.status == 0, qPrintable(result.err));
        QVERIFY2(result.err.contains(cms + QStringLiteral(": a note on the map\n")), qPrintable(result.err));
        QCOMPARE(fileContent(cms), island());
    }

    // Tiled reports the tool's own line when it cannot read or write a map,
    // and a refused save leaves the map file as it was.
    void refusalsReachTiled_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("pathVariable"); // empty: the one with tessellon-map
        QTest::addColumn<QString>("line");         // "TARGET" and "SOURCE" stand for the files
        QTest::newRow("map the tool cannot read") << "bad.cms" << badMap() << "bad.tmx" << QString()
                                                  << "SOURCE:42: the tile type 7 is not 0 to 3 or 5.";
        QTest::newRow("map the tool cannot write") << "flipped.tmx" << flippedTmx(path(QStringLiteral("maps"))) << "kept.cms"
                                                   << QString() << "TARGET: REASON";
        QTest::newRow("tessellon-map not on the PATH")
            << "lost.cms" << island() << "lost.tmx" << path(QStringLiteral("nothing"))
            << "tessellon-map could not be run: it must be installed and on the PATH.";
    }
    void refusalsReachTiled()
    {
        QFETCH(QString, source);
        QFETCH(QByteArray, content);
        QFETCH(QString, target);
        QFETCH(QString, pathVariable);
        QFETCH(QString, line);
        QVERIFY(!content.isEmpty());
        const QString input = path(QStringLiteral("maps/") + source);
        const QString output = path(QStringLiteral("maps/") + target);
        QVERIFY(writeFile(input, content));
        QVERIFY(writeFile(output, "before"));
        if (line.contains(QStringLiteral("REASON"))) {
            // What import says of the same map, without its file and line.
            QProcess import;
            import.start(QStringLiteral(TESSELLON_MAP_PROGRAM),
                         {QStringLiteral("import"), input, QStringLiteral("-o"), path(QStringLiteral("maps/direct.cms"))});
            QVERIFY(import.waitForFinished(60000));
            QCOMPARE(import.exitCode(), 1);
            const QString said = QString::fromUtf8(import.readAllStandardError()).trimmed();
            line.replace(QStringLiteral("REASON"), said.section(QStringLiteral(": "), 1, -1));
        }
        line.replace(QStringLiteral("SOURCE"), input).replace(QStringLiteral("TARGET"), output);

        const Run result = exportMap(input, output, pathVariable);

        // The tool's line alone: as Tiled prints the reason read gave, or as
        // the console of its scripts prints what write says.
        QCOMPARE(result.status, 1);
        const QStringList said = result.err.split(u'\n');
        QVERIFY2(said.contains(line) || said.contains(QStringLiteral("qml: ") + line),
                 qPrintable(result.err + QStringLiteral("\nexpected: ") + line));
        QCOMPARE(fileContent(output), QByteArray("before"));
        QCOMPARE(leftInTemporaryFolder(), QStringList());
    }
};

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (QStandardPaths::findExecutable(QStringLiteral("tiled")).isEmpty()) {
        std::fputs("Tiled is not installed (Debian package tiled; scripts/test.sh installs it).\n", stderr);
        return 77;
    }
    tst_TiledExtension test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_tiledextension.moc"
