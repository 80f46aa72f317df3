/*
 * Installs the build into a temporary prefix and runs the installed programs from there, to see
 * that they and their data files work outside the build tree. The first step performs the
 * installation and then changes the shared environment so that programs and data are found under
 * the prefix first; the other tests rely on it. They pass small generated maps to the programs
 * through one helper, which returns the exit status and output, and then look at the files
 * produced.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The status stays -1 unless the program ran to a normal end, so a program that was not found,
// crashed or took too long cannot pass for one that returned 0 or 1.
struct Run
{
    int status = -1;
    QString output;
};

// Runs program found in the PATH of environment, as a shell given that environment would.
Run run(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment)
{
    // QProcess would look for the program in this process's own PATH, not in the one set for the
    // child. Searching here makes sure that the installed program is the one started.
    const QString found =
        QStandardPaths::findExecutable(program, environment.value(QStringLiteral("PATH")).split(u':'));
    if (found.isEmpty())
        return {-1, QStringLiteral("%1 not found").arg(program)};
    QProcess process;
    process.setProcessEnvironment(environment);
    // Errors land in the same text as the output, so a failed check can print what the program
    // complained about.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(found, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), QString::fromLocal8Bit(process.readAll()).trimmed()};
}

// The name and 288 cells, 18 columns by 16 rows: at 23 pixels a cell this gives the picture of 414
// x 368 that the sizes below start from. The tiles go 0, 1, 2, 3 and start again.
QByteArray mapFile()
{
    QByteArray content = "Thumb\r\n";
    for (int i = 0; i < 288; ++i)
        content += QByteArray::number(i % 4) + ":1:1\r\n";
    return content;
}

} // namespace

// Installs the build into a fresh prefix once and checks it from there, as
// a desktop with that prefix in XDG_DATA_DIRS would.
class tst_Installation : public QObject
{
    Q_OBJECT

    QTemporaryDir m_prefix;
    QTemporaryDir m_work;
    // Starts as the environment of the test and is extended once in initTestCase(). A test that
    // needs more changes its own copy.
    QProcessEnvironment m_environment = QProcessEnvironment::systemEnvironment();

    QString share(const QString &path) const { return m_prefix.filePath(QStringLiteral("share/") + path); }

    QString writeFile(const QString &name, const QByteArray &content) const
    {
        const QString path = m_work.filePath(name);
        QFile file(path);
        // The function returns a value, so the QVERIFY macros, which return nothing, cannot be
        // used; a failed write ends the whole run instead.
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    // The thumbnailer's command line with its field codes filled in, as a
    // file manager runs it.
    QStringList thumbnailCommand(const QString &input, const QString &output, int size) const
    {
        QSettings entry(share(QStringLiteral("thumbnailers/tessellon.thumbnailer")), QSettings::IniFormat);
        // Split before the paths are filled in, so a path with spaces stays one argument, such as
        // the output named after the row "bad file".
        QStringList command = entry.value(QStringLiteral("Thumbnailer Entry/Exec")).toString().split(u' ');
        for (QString &word : command) {
            if (word == u"%i")
                word = input;
            else if (word == u"%o")
                word = output;
            else if (word == u"%s")
                word = QString::number(size);
        }
        return command;
    }

private slots:
    void initTestCase()
    {
        const Run install = run(QStringLiteral(CMAKE_COMMAND),
                                {QStringLiteral("--install"), QStringLiteral(TESSELLON_BUILD_DIR),
                                 QStringLiteral("--prefix"), m_prefix.path()},
                                m_environment);
        QVERIFY2(install.status == 0, qPrintable(install.output));
        // The prefix's bin comes first, ahead of a copy that may be installed on the system.
        // /usr/share stays in the data path below, as the general file types come from there.
        m_environment.insert(QStringLiteral("PATH"), m_prefix.filePath(QStringLiteral("bin")) + u':'
                                                         + m_environment.value(QStringLiteral("PATH")));
        m_environment.insert(QStringLiteral("XDG_DATA_DIRS"), share(QString()) + QStringLiteral(":/usr/share"));
    }

    void mapFilesHaveTheirType()
    {
        // The installed type description counts only once this has built the database from it, so
        // it must run before the query.
        const Run update = run(QStringLiteral("update-mime-database"), {share(QStringLiteral("mime"))}, m_environment);
        QVERIFY2(update.status == 0, qPrintable(update.output));
        const QString map = writeFile(QStringLiteral("island.cms"), mapFile());

        const Run query = run(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("filetype"), map},
                              m_environment);

        QCOMPARE(query.output, QStringLiteral("application/x-tessellon-map"));
        QVERIFY(QFile::exists(share(QStringLiteral("icons/hicolor/32x32/mimetypes/application-x-tessellon-map.png"))));
    }

    // The folder that a Tiled user links in: the extension and the tileset
    // picture its maps refer to.
    void tiledExtension()
    {
        for (const char *name : {"tessellon.js", "tessellon-tiles.png"})
            QVERIFY2(QFile::exists(share(QStringLiteral("tessellon/tiled/") + QLatin1String(name))), name);
        // Four tiles of 23 x 23 pixels side by side.
        QCOMPARE(QImage(share(QStringLiteral("tessellon/tiled/tessellon-tiles.png"))).size(), QSize(92, 23));
    }

    // The map's 414 x 368 picture fitted into the requested square.
    void thumbnailer_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("size");
        QTest::addColumn<QSize>("thumbnail");
        // The width decides: 128 / 414 of the height 368 is 113.8, which is cut to 113.
        QTest::newRow("reduced") << mapFile() << 128 << QSize(128, 113);
        // 1024 / 414 is about 2.5, but enlarging goes by whole factors only, so the picture is
        // doubled to 828 x 736. The row after this has an invalid size, which stands for a failure
        // and no output file.
        QTest::newRow("enlarged by whole pixels") << mapFile() << 1024 << QSize(828, 736);
        QTest::newRow("bad file") << QByteArray("Broken\r\n5:0\r\n") << 128 << QSize();
    }
    void thumbnailer()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, size);
        QFETCH(QSize, thumbnail);
        const QString input = writeFile(QStringLiteral("thumb.cms"), content);
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        // Each row has its own output name. Otherwise the picture of an earlier row would make the
        // bad file look as if it had produced one.
        const QString output = m_work.filePath(QStringLiteral("thumb-%1.png").arg(tag));
        QStringList command = thumbnailCommand(input, output, size);

        // run() takes the list by reference, so it sees the arguments without the program's name,
        // whichever of the two is evaluated first.
        const Run made = run(command.takeFirst(), command, m_environment);

        QVERIFY2((made.status == 0) == thumbnail.isValid(), qPrintable(made.output));
        QCOMPARE(QFile::exists(output), thumbnail.isValid());
        if (thumbnail.isValid())
            QCOMPARE(QImage(output).size(), thumbnail);
    }

    // The installed tool finds the program it hands its pictures to under
    // the prefix, and no other program is put into bin for it.
    void picturesRunFromTheInstall()
    {
        QVERIFY(QFileInfo(m_prefix.filePath(QStringLiteral("libexec/tessellon/tessellon-map-pictures"))).isExecutable());
        QVERIFY(!QFile::exists(m_prefix.filePath(QStringLiteral("bin/tessellon-map-pictures"))));
        QByteArray renamed = mapFile();
        // Only the name changes, so the cells give the legend nothing more to list.
        renamed.replace("Thumb", "Other");
        const QString before = writeFile(QStringLiteral("before.cms"), mapFile());
        const QString after = writeFile(QStringLiteral("after.cms"), renamed);
        const QString picture = m_work.filePath(QStringLiteral("diff.png"));

        const Run diff = run(QStringLiteral("tessellon-map"),
                             {QStringLiteral("diff"), before, after, QStringLiteral("--png"), picture}, m_environment);

        // As with diff, 1 means that the maps differ and not that the program failed. The size
        // below comes to 852 x 440.
        QCOMPARE(diff.status, 1);
        // Two maps under their captions, and a legend of two lines: the count and the name's change.
        QCOMPARE(QImage(picture).size(), QSize(2 * 414 + 3 * 8, 368 + 18 + 22 + 16 + 2 * 8));
    }

    // git runs textconv for every version it shows: the installed tool
    // loads Qt Core for it, and not Qt GUI.
    void textconvLoadsNoQtGui()
    {
        const QString map = writeFile(QStringLiteral("text.cms"), mapFile());
        const QString log = m_work.filePath(QStringLiteral("libraries"));
        // A copy, so that the loader's logging stays limited to this one run.
        QProcessEnvironment environment = m_environment;
        environment.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("libs"));
        // The loader writes to a file of this name with the process number added, hence the
        // pattern below. It also keeps the log out of the program's output, whose beginning is
        // checked.
        environment.insert(QStringLiteral("LD_DEBUG_OUTPUT"), log);

        const Run textconv = run(QStringLiteral("tessellon-map"), {QStringLiteral("textconv"), map}, environment);

        QCOMPARE(textconv.status, 0);
        QVERIFY(textconv.output.startsWith(QStringLiteral("name: \"Thumb\"")));
        QByteArray libraries;
        for (const QString &name : QDir(m_work.path()).entryList({QStringLiteral("libraries.*")})) {
            QFile file(m_work.filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            libraries += file.readAll();
        }
        // Shows that the log was really written; with an empty one the check for Qt GUI would pass
        // without meaning anything.
        QVERIFY(libraries.contains("libQt6Core.so"));
        QVERIFY(!libraries.contains("libQt6Gui.so"));
    }
};

// No display is needed: QImage reads the pictures without a GUI application.
QTEST_GUILESS_MAIN(tst_Installation)
#include "tst_installation.moc"
