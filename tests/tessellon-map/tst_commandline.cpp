// The tessellon-map program as a build step or a user runs it: exit
// statuses, messages, and the files it leaves (or does not leave).

#include "maptestsupport.h"
#include "toolrun.h"

#include "map/mapsize.h"
#include "mappictures/pngbytes.h"
#include "render/mappicture.h"
#include "render/tiles.h"
#include "tessellon-map/exportcommand.h"
#include "tessellon-map/tilesetpng.h"
#include "tiled/tiledfile.h"

#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

// What one run of the program left behind. A default-made Run is what run() returns when there is
// no normal exit to tell about; its empty texts alone would look like a quiet success, so a test
// has to look at status too.
struct Run
{
    // An exit status on Unix is 0 to 255, so -1 cannot be mistaken for one. The tests here ask for
    // 0, 1 or 2, and a run that crashed or hung therefore fails their comparison.
    int status = -1;
    QString out;
    QString err;
};

// Runs the program in workingDirectory (the test's own when empty), with its
// standard output into standardOutput when that is given.
Run run(const QStringList &arguments, const QString &workingDirectory = {}, const QString &standardOutput = {})
{
    QProcess process;
    process.setWorkingDirectory(workingDirectory);
    // QProcess empties this file when the process starts, and out stays empty since nothing comes
    // through the pipe. standardOutputTakesOneOutput() counts on the emptying: it gives the same
    // file to a second run and then looks only at what that run wrote.
    if (!standardOutput.isEmpty())
        process.setStandardOutputFile(standardOutput);
    process.start(QStringLiteral(TESSELLON_MAP_PROGRAM), arguments);
    // False covers a program that could not be started and one still running after 60 seconds,
    // which the QProcess destructor then kills. A program ended by a signal does finish, so the
    // exit status needs its own test.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    // The texts are decoded as UTF-8, which does not keep arbitrary bytes. A test that compares a
    // PNG or a map byte for byte has to pass a file as standardOutput and read that instead.
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

} // namespace

// Qt Test calls initTestCase() first, then each slot once per row of its _data() slot. The rows
// share m_dir, so a file one of them leaves there is still present for the next. Tests that list a
// folder's exact contents make a QTemporaryDir of their own for that reason.
class tst_CommandLine : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Both paths are set in initTestCase(). m_island is the sample map in the source tree, which
    // tests must only read or copy, never name as an output. m_bad is a copy of it in m_dir with
    // one cell spoilt.
    QString m_island;
    QString m_bad;

    QString path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    // If a check in here fails, Qt Test runs none of the other test functions, so they can take
    // m_dir, m_island and m_bad as given.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // QFINDTESTDATA gives an empty string when it finds no such file, which the next line
        // turns into a clear failure instead of many odd ones later.
        m_island = QFINDTESTDATA("../../packaging/screenshot/island.cms");
        QVERIFY(!m_island.isEmpty());
        // Cell 40 (line 42) has a tile type the editor does not know.
        QByteArray bad = fileContent(m_island);
        QList<QByteArray> lines = bad.split('\n');
        lines[41] = "7:0:1\r";
        m_bad = path(QStringLiteral("bad.cms"));
        QVERIFY(writeFile(m_bad, lines.join('\n')));
    }

    // One call gets a good map and six unfit inputs. It has to go on after each failure, report in
    // the order of the arguments, say nothing of the good map and end with status 1.
    void checkReportsEachBadMapOnOneLine()
    {
        const QString folder = m_dir.path();
        const QString missing = path(QStringLiteral("missing.cms"));
        const QString empty = path(QStringLiteral("empty.cms"));
        QVERIFY(writeFile(empty, {}));
        // A NUL and an escape character would cut the line short or act on
        // the terminal; both are shown as \xHH.
        const QString controls = path(QStringLiteral("controls.cms"));
        // The length 15 is needed because the text holds a NUL, at which a QByteArray made from a
        // plain literal would end. It counts 6 for the name, 2 for the line end, 3 for the digit
        // and the two control characters, and 4 for ":0:1".
        QVERIFY(writeFile(controls, QByteArray(fileContent(m_island)).replace("Island\r\n3:0:1", QByteArray("Island\r\n3\0\x1b:0:1", 15))));

        // Naming one map twice is fine for check, which writes nothing. With -d it is a usage
        // error, as the row "one map twice" of usageErrors_data() shows.
        QCOMPARE(run({QStringLiteral("check"), m_island, m_island}).status, 0);
        // A device that never ends a line is refused before it is read.
        const QString device = QStringLiteral("/dev/zero");
        const Run bad = run({QStringLiteral("check"), m_island, m_bad, missing, folder, empty, device, controls});
        QCOMPARE(bad.status, 1);
        QCOMPARE(bad.out, QString());
        // Splitting text that ends in a line feed gives a last, empty element, hence the QString()
        // at the end of the list. Comparing whole lists also rules out blank or extra lines
        // between the messages.
        QCOMPARE(bad.err.split(u'\n'),
                 (QStringList{m_bad + QStringLiteral(":42: the tile type 7 is not 0 to 3 or 5."),
                              missing + QStringLiteral(": No such file or directory."),
                              folder + QStringLiteral(": This is a folder."),
                              empty + QStringLiteral(":1: The file is empty."),
                              device + QStringLiteral(": This is not a plain file."),
                              controls + QStringLiteral(":2: the tile type \"3\\x00\\x1b\" is not a whole number from -32768 to 32767."),
                              QString()}));
    }

    // Standard error holds the tool's own lines alone, which scripts and git
    // read: none of Qt's warnings, such as QGuiApplication's of a missing
    // XDG_RUNTIME_DIR when --png needs fonts.
    void noQtWarningOnStandardError_data()
    {
        QTest::addColumn<QStringList>("arguments"); // in a folder with a.cms and b.cms, its first cell changed
        QTest::addColumn<int>("status");
        // Status 1 is no failure in this row: the two maps differ, and diff tells that by its
        // status. An unreadable map gives 2, as filesPastTheirBoundAreRefused_data() has it.
        QTest::newRow("diff --png") << QStringList{QStringLiteral("diff"), QStringLiteral("a.cms"), QStringLiteral("b.cms"),
                                                   QStringLiteral("--png"), QStringLiteral("diff.png")}
                                    << 1;
        // The base and our side are the same map, so only their side has a change. There is no
        // conflict, and the merge ends with 0.
        QTest::newRow("merge --png") << QStringList{QStringLiteral("merge"), QStringLiteral("a.cms"), QStringLiteral("a.cms"),
                                                    QStringLiteral("b.cms"), QStringLiteral("-o"), QStringLiteral("out.cms"),
                                                    QStringLiteral("--png"), QStringLiteral("merge.png")}
                                     << 0;
        QTest::newRow("render") << QStringList{QStringLiteral("render"), QStringLiteral("a.cms"), QStringLiteral("-o"),
                                               QStringLiteral("a.png")}
                                << 0;
        QTest::newRow("export") << QStringList{QStringLiteral("export"), QStringLiteral("a.cms"), QStringLiteral("-o"),
                                               QStringLiteral("a.tmx")}
                                << 0;
        QTest::newRow("textconv") << QStringList{QStringLiteral("textconv"), QStringLiteral("b.cms")} << 0;
    }

    void noQtWarningOnStandardError()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QTemporaryDir folder;
        QVERIFY(QFile::copy(m_island, folder.filePath(QStringLiteral("a.cms"))));
        // The name line is part of the searched text because replace() changes every match. With
        // "3:0:1" alone, other cells of the same kind would change too.
        QVERIFY(writeFile(folder.filePath(QStringLiteral("b.cms")),
                          QByteArray(fileContent(m_island)).replace("Island\r\n3:0:1", "Island\r\n0:1:1")));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Taking the variable away brings about the case in which Qt would warn. The offscreen
        // platform set below lets a QGuiApplication start on a machine without a display, so that
        // a missing display cannot be what fails the run.
        environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // RunProgram() stands in place of run() here because this test has to hand over an
        // environment, which run() has no parameter for.
        const ToolRun result = RunProgram(QStringLiteral(TESSELLON_MAP_PROGRAM), arguments, folder.path(), environment);
        // The messages are compared before the status, so that a run that goes wrong shows its own
        // words in the test log and not just a number.
        QCOMPARE(result.err, QString());
        QCOMPARE(result.status, status);
    }

    void checkSaysWhatIsWrongWithAShortLine()
    {
        QByteArray content = fileContent(m_island);
        content.replace("\r\n3:0:1\r\n", "\r\n3:0\r\n"); // the first water cell, line 2
        const QString file = path(QStringLiteral("short.cms"));
        QVERIFY(writeFile(file, content));
        const Run result = run({QStringLiteral("check"), file});
        QCOMPARE(result.status, 1);
        QCOMPARE(result.err, file + QStringLiteral(":2: the line has fewer than the three fields tile type:walkable flag:layer.\n"));
    }

    void helpAndVersion()
    {
        const Run help = run({QStringLiteral("--help")});
        QCOMPARE(help.status, 0);
        for (const char *command : {"check FILE...", "render FILE", "export FILE", "import IN.tmx"})
            QVERIFY2(help.out.contains(QLatin1String(command)), command);
        const Run renderHelp = run({QStringLiteral("render"), QStringLiteral("--help")});
        QCOMPARE(renderHelp.status, 0);
        QVERIFY(renderHelp.out.contains(QStringLiteral("--scale <N>")));
        QVERIFY(renderHelp.out.contains(QStringLiteral("--size <N>")));
        // Qt would add its options for windows; this tool has none to add.
        QCOMPARE(run({QStringLiteral("--help-all")}).out, help.out);
        const Run importHelp = run({QStringLiteral("import"), QStringLiteral("--help-all")});
        QCOMPARE(importHelp.status, 0);
        QVERIFY(importHelp.out.contains(QStringLiteral("--strict")));
        const Run version = run({QStringLiteral("--version")});
        QCOMPARE(version.status, 0);
        // The whole output is compared, so this line has to change together with the program's
        // version number.
        QCOMPARE(version.out, QStringLiteral("tessellon-map 1.0.0\n"));
    }

    // The manual's EXIT STATUS gives the statuses of every command the help lists.
    void manualGivesEveryCommandsStatus()
    {
        // The first section() keeps what follows the heading, the second cuts that at the first
        // blank line. Without the heading the result is empty, no command is found, and the count
        // at the end of this test fails.
        const QString commands = run({QStringLiteral("--help")})
                                     .out.section(QStringLiteral("Commands:\n"), 1)
                                     .section(QStringLiteral("\n\n"), 0, 0);
        QFile manual(QFINDTESTDATA("../../packaging/man/tessellon-map.1"));
        QVERIFY(manual.open(QIODevice::ReadOnly));
        // The text is cut out the same way, from the section's heading to the next .SH. A command
        // described only elsewhere in the manual therefore does not count.
        const QString statuses = QString::fromUtf8(manual.readAll())
                                     .section(QStringLiteral(".SH EXIT STATUS\n"), 1)
                                     .section(QStringLiteral("\n.SH "), 0, 0);
        // A command stands after exactly two spaces and is followed by one. A line indented
        // further does not match, since its third character is a space and not a letter. The
        // multiline option lets ^ match at each line's start, not only at the start of the text.
        const QRegularExpression command(QStringLiteral("^  ([a-z][a-z-]+) "), QRegularExpression::MultilineOption);
        QStringList listed;
        for (const QRegularExpressionMatch &match : command.globalMatch(commands)) {
            listed << match.captured(1);
            // The manual's source writes a hyphen as \-, so merge-driver is looked for as
            // merge\-driver. The line feed added in the check makes the name end there: the entry
            // for merge-driver cannot pass for one for merge.
            const QString entry = QStringLiteral(".TP\n.B ") + QString(match.captured(1)).replace(u'-', QStringLiteral("\\-"));
            QVERIFY2(statuses.contains(entry + u'\n'), qPrintable(match.captured(1)));
        }
        // The loop would also pass on an empty list, for instance after a change to the layout of
        // the help text. The fixed count rules that out, and it has to grow when a command is
        // added.
        QCOMPARE(listed.size(), 12);
    }

    // These calls are wrong by their arguments alone. The test makes none of the files they name,
    // so a program that went to the files first would complain about a missing file and not point
    // to --help.
    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("nothing") << QStringList();
        QTest::newRow("unknown command") << strings({"draw", "a.cms"});
        QTest::newRow("unknown option") << strings({"check", "-q", "a.cms"});
        QTest::newRow("check without files") << strings({"check"});
        QTest::newRow("render without -o") << strings({"render", "a.cms"});
        QTest::newRow("render of two maps") << strings({"render", "a.cms", "b.cms", "-o", "a.png"});
        QTest::newRow("scale 0") << strings({"render", "a.cms", "-o", "a.png", "--scale", "0"});
        QTest::newRow("scale not a number") << strings({"render", "a.cms", "-o", "a.png", "--scale", "x"});
        QTest::newRow("scale too large") << strings({"render", "a.cms", "-o", "a.png", "--scale", "11"});
        QTest::newRow("size too large") << strings({"render", "a.cms", "-o", "a.png", "--size", "4097"});
        QTest::newRow("scale and size") << strings({"render", "a.cms", "-o", "a.png", "--scale", "2", "--size", "64"});
        QTest::newRow("export to another format") << strings({"export", "a.cms", "-o", "a.txt"});
        QTest::newRow("import without -o") << strings({"import", "a.tmx"});
        QTest::newRow("render to another format") << strings({"render", "a.cms", "-o", "a.tmx"});
        QTest::newRow("render onto the map") << strings({"render", "a.cms", "-o", "a.cms"});
        QTest::newRow("import to another format") << strings({"import", "a.tmx", "-o", "a.tmx"});
        QTest::newRow("-o without a name") << strings({"render", "a.cms", "-o", ""});
        QTest::newRow("-o and -d") << strings({"render", "a.cms", "-o", "a.png", "-d", "."});
        // Standard output takes one result, so two maps cannot share it.
        QTest::newRow("several maps onto standard output") << strings({"export", "a.cms", "b.cms", "-o", "-"});
        QTest::newRow("-d without maps") << strings({"import", "-d", "."});
        // With -d an output is named after its input without the folder. Both maps would become
        // a.png, and the second would replace the first.
        QTest::newRow("two maps of one name") << strings({"render", "a.cms", "b/a.cms", "-d", "."});
        QTest::newRow("one map twice") << strings({"import", "a.tmx", "a.tmx", "-d", "."});
        // The name a.tmx already tells the format, and here the option even contradicts it. The
        // option is for outputs whose name says nothing, which are "-" and -d.
        QTest::newRow("--format with a named output") << strings({"export", "a.cms", "-o", "a.tmx", "--format", "tmj"});
        QTest::newRow("--format json") << strings({"export", "a.cms", "-o", "-", "--format", "json"});
        QTest::newRow("--format of render") << strings({"render", "a.cms", "-o", "-", "--format", "tmx"});
        // A merge call that is complete as it stands, so each row below can fail only through the
        // --take it adds.
        const QStringList merge = strings({"merge", "a.cms", "b.cms", "c.cms", "-o", "a.out"});
        QTest::newRow("--take twice one way") << merge + strings({"--take", "ours", "--take", "theirs"});
        QTest::newRow("--take base for all") << merge + strings({"--take", "base"});
        // A map is 18 columns by 16 rows, counted from 0, which makes 288 cells. Column 18, row 16
        // and cell 288 are each the first value past the end; the last cell is 17,15 or 287.
        QTest::newRow("--take a column past the map") << merge + strings({"--take", "18,0=ours"});
        QTest::newRow("--take a row past the map") << merge + strings({"--take", "0,16=ours"});
        QTest::newRow("--take a cell past the map") << merge + strings({"--take", "288=ours"});
        QTest::newRow("--take an unknown field") << merge + strings({"--take", "40.colour=ours"});
        QTest::newRow("--take a field of the name") << merge + strings({"--take", "name.tile=ours"});
        QTest::newRow("--take an unknown side") << merge + strings({"--take", "40=mine"});
        QTest::newRow("resolve without paths") << strings({"resolve", "--take", "ours"});
        QTest::newRow("guard of an unknown hook") << strings({"guard", "post-commit"});
    }
    void usageErrors()
    {
        QFETCH(QStringList, arguments);
        const Run result = run(arguments);
        QCOMPARE(result.status, 2);
        // Status 2 alone would not prove a usage error, since merge and diff also end with 2 on a
        // map they cannot read. The pointer to --help tells the two apart.
        QVERIFY(result.err.contains(QStringLiteral("tessellon-map --help")));
        QVERIFY(QDir(m_dir.path()).entryList({QStringLiteral("a.*")}).isEmpty());
    }

    // A folder of maps converted in one run: each input gets its own output,
    // named after it and the same as a run on that input alone; a failing
    // input is reported on one line and the others are still written.
    void folderTakesOneOutputPerInput_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("suffix");
        // "a" and "b" are good maps, "bad" cannot be read, and "self" lies in
        // the folder under the name of its own output.
        QTest::addColumn<QStringList>("inputs");
        const QStringList mixed = strings({"a", "bad", "b"});
        QTest::newRow("render") << "render" << QStringList() << "png" << mixed;
        QTest::newRow("render, sized") << "render" << strings({"--size", "64"}) << "png" << strings({"a", "b"});
        // For render, self is a map stored as self.png in the output folder. Its own output would
        // have that very name, so writing it would destroy the input; it has to be refused while
        // "a" is still converted.
        QTest::newRow("render onto an input") << "render" << QStringList() << "png" << strings({"self", "a"});
        QTest::newRow("export TMX") << "export" << QStringList() << "tmx" << mixed;
        QTest::newRow("export JSON") << "export" << strings({"--format", "tmj"}) << "tmj" << mixed;
        // No map is exported in this row, so the folder must stay empty: the tileset picture must
        // not appear either.
        QTest::newRow("export of bad maps alone") << "export" << QStringList() << "tmx" << strings({"bad"});
        QTest::newRow("import") << "import" << QStringList() << "cms" << mixed;
        QTest::newRow("import onto an input") << "import" << QStringList() << "cms" << strings({"a", "self"});
    }
    void folderTakesOneOutputPerInput()
    {
        QFETCH(QString, command);
        QFETCH(QStringList, options);
        QFETCH(QString, suffix);
        QFETCH(QStringList, inputs);
        QTemporaryDir work;
        const QDir in(work.filePath(QStringLiteral("in")));
        const QDir out(work.filePath(QStringLiteral("out")));
        QVERIFY(in.mkpath(QStringLiteral(".")) && out.mkpath(QStringLiteral(".")));
        const bool import = command == QStringLiteral("import");
        // What a name becomes as an input: a map file, or exported for import.
        const QString exported = work.filePath(QStringLiteral("exported.tmx"));
        QCOMPARE(run({QStringLiteral("export"), m_island, QStringLiteral("-o"), exported}).status, 0);
        // Makes one input and tells whether that worked. A bad input for import is plain text
        // under a .tmx name, because import reads Tiled maps and m_bad is a map file.
        const auto makeInput = [&](const QString &path, bool good) {
            if (!import)
                return QFile::copy(good ? m_island : m_bad, path);
            return good ? QFile::copy(exported, path) : writeFile(path, "not a map");
        };
        QStringList paths;
        QStringList failing;
        // Holds the bytes of each failing input, in step with failing, so that the same index
        // belongs to both lists.
        QList<QByteArray> failingContent; // stays as it was
        for (const QString &name : inputs) {
            const bool self = name == QStringLiteral("self");
            const QString path = self ? out.filePath(name + u'.' + suffix)
                                      : in.filePath(name + (import ? QStringLiteral(".tmx") : QStringLiteral(".cms")));
            QVERIFY(makeInput(path, name != QStringLiteral("bad")));
            paths += path;
            if (self || name == QStringLiteral("bad")) {
                failing += path;
                failingContent += fileContent(path);
            }
        }
        // Taken after the inputs are made: a "self" input already lies in the output folder, and
        // it has to be in the expected listing although no output is written for it.
        const QStringList before = out.entryList(QDir::Files);

        const Run result = run(QStringList{command} + paths + QStringList{QStringLiteral("-d"), out.path()} + options);

        QCOMPARE(result.status, failing.isEmpty() ? 0 : 1);
        QStringList lines = result.err.split(u'\n');
        // Removes the empty element after the last line feed. For a run that says nothing,
        // splitting gives a single empty element, so the list is empty afterwards and matches a
        // failing list of size 0.
        QCOMPARE(lines.takeLast(), QString());
        QCOMPARE(lines.size(), failing.size());
        for (int i = 0; i < failing.size(); ++i) {
            // Line i has to begin with the path of the i-th failing input, so messages out of
            // order fail here as well as missing ones.
            QVERIFY2(lines[i].startsWith(failing[i] + u':'), qPrintable(lines[i]));
            QCOMPARE(fileContent(failing[i]), failingContent[i]);
        }
        QStringList expected = before;
        for (int i = 0; i < inputs.size(); ++i) {
            if (failing.contains(paths[i]))
                continue;
            const QString name = inputs[i] + u'.' + suffix;
            const QString alone = work.filePath(QStringLiteral("alone.") + suffix);
            // The same input is converted by itself with the same options, and the two results
            // must match byte for byte. Every round writes to the same name, so from the second
            // one on this run also replaces an existing plain file.
            QCOMPARE(run(QStringList{command, paths[i], QStringLiteral("-o"), alone} + options).status, 0);
            QCOMPARE(fileContent(out.filePath(name)), fileContent(alone));
            expected += name;
        }
        // One tileset picture serves every map of the folder.
        if (command == QStringLiteral("export") && expected.size() > before.size())
            expected += QStringLiteral("tessellon-tiles.png");
        // entryList() returns its names sorted, while expected was put together in the order of
        // the inputs.
        expected.sort();
        QCOMPARE(out.entryList(QDir::Files), expected);
    }

    void folderMustBeOne_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << "missing" << "No such folder.";
        QTest::newRow("a file") << "island.cms" << "This is not a folder.";
    }
    void folderMustBeOne()
    {
        QFETCH(QString, folder);
        QFETCH(QString, reason);
        QTemporaryDir work;
        QVERIFY(QFile::copy(m_island, work.filePath(QStringLiteral("island.cms"))));
        // The program runs inside work, so the relative folder name is looked up there, and the
        // message must repeat the name as it was given, without a full path.
        const Run result = run({QStringLiteral("render"), m_island, QStringLiteral("-d"), folder}, work.path());
        QCOMPARE(result.status, 1);
        QCOMPARE(result.err, folder + QStringLiteral(": ") + reason + u'\n');
        QCOMPARE(QDir(work.path()).entryList(QDir::Files), strings({"island.cms"}));
    }

    // "-o -" writes the bytes that -o FILE writes, to standard output, and
    // nothing else: no tileset picture, nothing at all for a failing map.
    void standardOutputTakesOneOutput_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("fileName"); // the same output as a file
        QTest::newRow("render") << "render" << QStringList() << "map.png";
        QTest::newRow("render, scaled") << "render" << strings({"--scale", "2"}) << "map.png";
        QTest::newRow("export TMX") << "export" << QStringList() << "map.tmx";
        QTest::newRow("export TMX by name") << "export" << strings({"--format", "tmx"}) << "map.tmx";
        QTest::newRow("export JSON") << "export" << strings({"--format", "tmj"}) << "map.tmj";
        QTest::newRow("import") << "import" << QStringList() << "map.cms";
    }
    void standardOutputTakesOneOutput()
    {
        // Three runs follow: one that succeeds and is compared with a file, one on a bad input,
        // and one whose standard output cannot take the data. The working folder is kept apart so
        // that a stray file would show in it.
        QFETCH(QString, command);
        QFETCH(QStringList, options);
        QFETCH(QString, fileName);
        QTemporaryDir work;
        QTemporaryDir files;
        QString input = m_island;
        if (command == QStringLiteral("import")) {
            input = files.filePath(QStringLiteral("island.tmx"));
            QCOMPARE(run({QStringLiteral("export"), m_island, QStringLiteral("-o"), input}).status, 0);
        }
        // The measure for the next run. For export this also leaves the tileset picture in files,
        // which is why the empty folder checked below is another one.
        const QString file = files.filePath(fileName);
        QCOMPARE(run(QStringList{command, input, QStringLiteral("-o"), file} + options).status, 0);

        QTemporaryDir outputs; // apart from the working folder, which stays empty
        const QString output = outputs.filePath(QStringLiteral("out"));
        const QStringList toStandardOutput{QStringLiteral("-o"), QStringLiteral("-")};
        const Run result = run(QStringList{command, input} + toStandardOutput + options, work.path(), output);
        QCOMPARE(result.status, 0);
        QCOMPARE(result.err, QString());
        const QByteArray written = fileContent(file);
        QVERIFY(!written.isEmpty());
        QCOMPARE(fileContent(output), written);
        QVERIFY(QDir(work.path()).isEmpty());

        const QString bad = command == QStringLiteral("import") ? m_island : m_bad; // no Tiled map at all
        const Run failed = run(QStringList{command, bad} + toStandardOutput + options, work.path(), output);
        QCOMPARE(failed.status, 1);
        QCOMPARE(failed.err.count(u'\n'), 1);
        // The output file still held the good result until this run started and QProcess emptied
        // it. Finding it empty shows that the failing run wrote no bytes, not even the beginning
        // of a picture or a map.
        QCOMPARE(fileContent(output), QByteArray());

        // /dev/full can be opened, but each write to it fails as on a full disk. A program that
        // did not look at the result of its writes would end with 0 here.
        const Run full =
            run(QStringList{command, input} + toStandardOutput + options, work.path(), QStringLiteral("/dev/full"));
        QCOMPARE(full.status, 1);
        QCOMPARE(full.err, QStringLiteral("standard output: No space left on device\n"));
    }

    void renderWritesTheMapPicture_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("factor"); // 0: smoothly reduced
        // A map of 18 by 16 tiles of 23 pixels gives 414 by 368.
        QTest::newRow("as it is") << QStringList() << QSize(414, 368) << 1;
        QTest::newRow("scale 3") << strings({"--scale", "3"}) << QSize(1242, 1104) << 3;
        // Below the map's own width the picture is reduced to fit: 368 * 128 / 414 is 113.8, and
        // the height is rounded down to 113.
        QTest::newRow("size 128") << strings({"--size", "128"}) << QSize(128, 113) << 0;
        QTest::newRow("size 414") << strings({"--size", "414"}) << QSize(414, 368) << 1;
        // From the map's own width up, --size picks the largest whole factor that fits and does
        // not stretch to the exact number. 827 / 414 is just under 2, so the factor stays 1; 1000
        // / 414 gives 2 and a picture of 828 by 736.
        QTest::newRow("size 827") << strings({"--size", "827"}) << QSize(414, 368) << 1;
        QTest::newRow("size 1000") << strings({"--size", "1000"}) << QSize(828, 736) << 2;
    }
    void renderWritesTheMapPicture()
    {
        QFETCH(QStringList, options);
        QFETCH(QSize, size);
        QFETCH(int, factor);
        const QString output = path(QStringLiteral("island.png"));
        QCOMPARE(run(QStringList{QStringLiteral("render"), m_island, QStringLiteral("-o"), output} + options).status, 0);

        const QImage picture(output);
        QCOMPARE(picture.size(), size);
        TileMap island;
        QVERIFY(readMap(fileContent(m_island), island).ok());
        // The expected picture is drawn in this process by the drawing function itself, so the
        // test is about what the program adds: reading, scaling and writing the PNG.
        const QImage map = MapPicture(island.cells);
        if (factor == 0) {
            // The image read back may have another pixel format than the drawn one, and QImage
            // compares equal only in a common format. The conversion leaves the pixels as the only
            // possible difference.
            QCOMPARE(picture.convertToFormat(QImage::Format_RGB32),
                     map.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
            return;
        }
        const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) {
                // Enlarging must repeat pixels and not blend them, so each map pixel becomes a
                // square of factor by factor. At factor 3 the picture's pixel (4, 7) has to be the
                // map's pixel (1, 2), by whole-number division.
                if (rgb.pixel(x, y) != map.pixel(x / factor, y / factor))
                    QFAIL(qPrintable(QStringLiteral("pixel (%1, %2)").arg(x).arg(y)));
            }
        }
    }

    void failuresLeaveNoOutput_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("outputName");
        QTest::newRow("render") << "render" << "out.png";
        QTest::newRow("export TMX") << "export" << "out.tmx";
        QTest::newRow("export JSON") << "export" << "out.tmj";
    }
    void failuresLeaveNoOutput()
    {
        QFETCH(QString, command);
        QFETCH(QString, outputName);
        const QString output = path(outputName);
        const Run result = run({command, m_bad, QStringLiteral("-o"), output});
        QCOMPARE(result.status, 1);
        QCOMPARE(result.err, m_bad + QStringLiteral(":42: the tile type 7 is not 0 to 3 or 5.\n"));
        QVERIFY(!QFileInfo::exists(output));

        // The map is good this time and the output's folder does not exist. That has to be an
        // error with status 1 which names the path.
        const Run unwritable = run({command, m_island, QStringLiteral("-o"), path(QStringLiteral("no/such/folder/") + outputName)});
        QCOMPARE(unwritable.status, 1);
        QVERIFY(unwritable.err.contains(QStringLiteral("no/such/folder")));
    }

    // An output that is no plain file, or that is the input under another
    // name, is refused before anything is written, and stays as it was.
    void unfitOutputsAreRefused_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("input");  // made from the island map, exported for import
        QTest::addColumn<QString>("output"); // "pipe", "device" and "link to input" are made as such
        QTest::addColumn<QString>("reason");
        const QString notPlain = QStringLiteral("This is not a plain file.");
        const QString theInput = QStringLiteral("This is the input file; the result needs a file of its own.");
        QTest::newRow("render onto a pipe") << "render" << "map.cms" << "pipe.png" << notPlain;
        QTest::newRow("export onto a pipe") << "export" << "map.cms" << "pipe.tmx" << notPlain;
        QTest::newRow("import onto a pipe") << "import" << "map.tmx" << "pipe.cms" << notPlain;
        QTest::newRow("render onto a device") << "render" << "map.cms" << "device.png" << notPlain;
        // The input is a map stored under a .png name. The output's ending is thus acceptable, and
        // only its being the input itself is left to object to.
        QTest::newRow("render onto its input") << "render" << "map.png" << "map.png" << theInput;
        QTest::newRow("import onto a link to its input") << "import" << "map.tmx" << "link.cms" << theInput;
        // Here the -o name is not the input. The clash is with the second file that export writes,
        // the tileset picture beside the map, whose name the input happens to have.
        QTest::newRow("export over its input with the tileset") << "export" << "tessellon-tiles.png" << "out.tmx"
                                                                << theInput;
    }
    void unfitOutputsAreRefused()
    {
        QFETCH(QString, command);
        QFETCH(QString, input);
        QFETCH(QString, output);
        QFETCH(QString, reason);
        QTemporaryDir folder;
        const QString in = folder.filePath(input);
        const QString out = folder.filePath(output);
        if (input.endsWith(QStringLiteral(".tmx")))
            QCOMPARE(run({QStringLiteral("export"), m_island, QStringLiteral("-o"), in}).status, 0);
        else
            QVERIFY(QFile::copy(m_island, in));
        // Opening a pipe for writing waits until somebody reads from it, and nobody does here. A
        // program that tried would hang until run() gives up and returns status -1.
        if (output.startsWith(QStringLiteral("pipe")))
            QCOMPARE(mkfifo(QFile::encodeName(out).constData(), 0600), 0);
        // mknod() is called for the device row alone, because the name is tested first. Where it
        // is not permitted, only that row is skipped.
        if (output.startsWith(QStringLiteral("device"))
            && mknod(QFile::encodeName(out).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
            QSKIP("Making a device node needs root.");
        // The link gets the bare file name as its target. A relative target is looked up from the
        // link's own folder, so it leads to the input beside it.
        if (output.startsWith(QStringLiteral("link")))
            QVERIFY(QFile::link(input, out));
        const QByteArray inputBytes = fileContent(in);
        // isFile() follows links, so this is true for the input itself and for the link to it. It
        // is false for the pipe, the device and the out.tmx that does not exist yet.
        const bool outputWasAFile = QFileInfo(out).isFile();
        // Pipes and devices are missing from this listing because QDir::System is not asked for. A
        // plain file put in the place of one would therefore add a name, besides changing the
        // answer of isFile().
        const QStringList before = QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

        const Run result = run({command, in, QStringLiteral("-o"), out});

        QCOMPARE(result.status, 1);
        QVERIFY2(result.err.endsWith(QStringLiteral(": ") + reason + u'\n'), qPrintable(result.err));
        QCOMPARE(result.err.count(u'\n'), 1);
        // The input must be unchanged even where the output path leads to it, which shows that the
        // refusal comes before the file is opened for writing and emptied.
        QCOMPARE(fileContent(in), inputBytes);
        QCOMPARE(QFileInfo(out).isFile(), outputWasAFile);
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
    }

    // The tileset picture beside an exported map is replaced only as a plain
    // file: a link planted in its place, dangling or not, and a pipe are
    // refused with one line each, and nothing is written anywhere; in a
    // batch, every map is tried and reported. The same picture stays as it was.
    void tilesetPictureIsOnlyAPlainFile_data()
    {
        QTest::addColumn<QString>("planted"); // what stands in the picture's place
        QTest::addColumn<int>("maps");        // exported in one run with -d
        QTest::addColumn<QString>("reason");  // empty: the export succeeds
        const QString link = QStringLiteral("This is a symbolic link; the tileset picture is never written through one.");
        QTest::newRow("link to a file") << "link" << 1 << link;
        QTest::newRow("link to a file, two maps") << "link" << 2 << link;
        QTest::newRow("dangling link") << "dangling link" << 1 << link;
        QTest::newRow("pipe") << "pipe" << 1 << "This is not a plain file.";
        QTest::newRow("the same picture") << "picture" << 2 << QString();
    }
    void tilesetPictureIsOnlyAPlainFile()
    {
        QFETCH(QString, planted);
        QFETCH(int, maps);
        QFETCH(QString, reason);
        QTemporaryDir folder;
        const QDir root(folder.path());
        QVERIFY(root.mkpath(QStringLiteral("out")));
        const QString tileset = root.filePath(QStringLiteral("out/tessellon-tiles.png"));
        // The link's target, outside the output folder. If export wrote through the link, the
        // picture would land here and the text would be gone.
        const QString elsewhere = root.filePath(QStringLiteral("precious"));
        QVERIFY(writeFile(elsewhere, "precious"));
        if (planted == QStringLiteral("pipe"))
            QCOMPARE(mkfifo(QFile::encodeName(tileset).constData(), 0600), 0);
        else if (planted == QStringLiteral("picture")) // left by an earlier export
            QCOMPARE(run({QStringLiteral("export"), m_island, QStringLiteral("-o"), root.filePath(QStringLiteral("out/old.tmx"))}).status, 0);
        else
            QVERIFY(QFile::link(planted == QStringLiteral("dangling link") ? root.filePath(QStringLiteral("created")) : elsewhere,
                                tileset));
        // lstat() describes the link itself where stat() would follow it, and it works for a link
        // with no target too. The same call after the run shows whether the thing planted is still
        // the same one.
        struct stat before;
        QCOMPARE(lstat(QFile::encodeName(tileset).constData(), &before), 0);
        QStringList inputs;
        for (int i = 0; i < maps; ++i) {
            inputs << root.filePath(QStringLiteral("map%1.cms").arg(i));
            QVERIFY(QFile::copy(m_island, inputs.last()));
        }
        const QStringList arguments = maps == 1 ? QStringList{QStringLiteral("-o"), root.filePath(QStringLiteral("out/map0.tmx"))}
                                                : QStringList{QStringLiteral("-d"), root.filePath(QStringLiteral("out"))};

        const Run result = run(QStringList{QStringLiteral("export")} + inputs + arguments);

        QCOMPARE(result.status, reason.isEmpty() ? 0 : 1);
        QString said;
        // The same line is expected once per map, since each map of a batch runs into the same
        // obstacle. With no reason the loop does not run and standard error must be empty.
        for (int i = 0; i < maps && !reason.isEmpty(); ++i)
            said += tileset + QStringLiteral(": ") + reason + u'\n';
        QCOMPARE(result.err, said);
        QCOMPARE(fileContent(elsewhere), QByteArray("precious"));
        QVERIFY(!QFileInfo::exists(root.filePath(QStringLiteral("created"))));
        // QDir::System is needed here: without it, neither the pipe nor the dangling link would be
        // listed, and the count for their rows would be 0.
        const QStringList written = QDir(root.filePath(QStringLiteral("out")))
                                        .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
        // After a refusal only the planted entry is there. After success there are the new maps,
        // the picture and the old.tmx of the earlier export: with 2 maps that makes 4.
        QCOMPARE(written.size(), reason.isEmpty() ? maps + 2 : 1);
        struct stat after;
        QCOMPARE(lstat(QFile::encodeName(tileset).constData(), &after), 0);
        // Putting a new file in the old one's place would give another inode, and writing into the
        // old file would move its modification time. Both staying equal means that an identical
        // picture is left alone.
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    }

    void exportAndImportGiveBackTheFile_data()
    {
        QTest::addColumn<QString>("outputName");
        QTest::newRow("TMX") << "island.tmx";
        QTest::newRow("TMJ") << "island.tmj";
        QTest::newRow("JSON") << "island.json";
    }
    void exportAndImportGiveBackTheFile()
    {
        QFETCH(QString, outputName);
        QTemporaryDir folder;
        const QString exported = folder.filePath(outputName);
        const QString imported = folder.filePath(QStringLiteral("island.cms"));
        QCOMPARE(run({QStringLiteral("export"), m_island, QStringLiteral("-o"), exported}).status, 0);
        QCOMPARE(run({QStringLiteral("import"), exported, QStringLiteral("-o"), imported}).status, 0);
        // The way through Tiled's format must lose nothing: the map that comes back equals the
        // first one byte for byte, line ends included.
        QCOMPARE(fileContent(imported), fileContent(m_island));
        // The tileset picture beside the map: the four tiles side by side.
        QCOMPARE(QImage(folder.filePath(QStringLiteral("tessellon-tiles.png"))).convertToFormat(QImage::Format_RGB32),
                 TilesetPicture());
    }

    // Export draws nothing: the tileset picture's bytes were drawn and
    // encoded when the tool was built, and are those of the picture drawn
    // now, byte for byte, as export wrote them when it drew the picture itself.
    void tilesetBytesAreTheDrawnPicture()
    {
        QCOMPARE(TilesetPng(), PngBytes(TilesetPicture()));
        // Equal bytes alone would also pass if the encoder made the same mistake both times.
        // Decoding them shows that they hold the picture that was drawn.
        QCOMPARE(QImage::fromData(TilesetPng(), "png").convertToFormat(QImage::Format_RGB32), TilesetPicture());
        QTemporaryDir folder;
        QCOMPARE(run({QStringLiteral("export"), m_island, QStringLiteral("-o"), folder.filePath(QStringLiteral("a.tmx"))})
                     .status,
                 0);
        QCOMPARE(fileContent(folder.filePath(TilesetFileName)), TilesetPng());
    }

    // A map drawn in Tiled from scratch, without the Cells layer.
    void importNamesWhatItFillsIn_data()
    {
        QTest::addColumn<bool>("strict");
        QTest::newRow("notes") << false;
        QTest::newRow("--strict") << true;
    }
    void importNamesWhatItFillsIn()
    {
        QFETCH(bool, strict);
        TileMap map;
        map.name = QStringLiteral("Drawn");
        // One cell differs from the empty one, so the result also shows that tile types come from
        // the tile layer, which is still there, while the other cell values are filled in.
        map.cells[3].FXType = 2;
        QByteArray tmx = ExportTiled(TiledFormat::Tmx, map, TilesetFileName);
        // Cuts the document at its object layer, which export writes after the tile layer. The
        // closing map tag is lost with it and is added again when the file is written.
        tmx.truncate(tmx.indexOf(" <objectgroup"));
        const QString input = path(QStringLiteral("drawn.tmx"));
        const QString output = path(QStringLiteral("drawn.cms"));
        QVERIFY(writeFile(input, tmx + "</map>\n"));
        // Both rows use the same output name in m_dir, and the row without --strict writes it.
        // Without this line the strict row would find that old file and seem to have written one.
        QFile::remove(output);
        QStringList arguments{QStringLiteral("import"), input, QStringLiteral("-o"), output};
        if (strict)
            arguments << QStringLiteral("--strict");
        const Run result = run(arguments);
        const QString note = QStringLiteral("the map has no object layer \"Cells\": every cell keeps the empty cell's walkable "
                                            "flag 0 and layer 1, and no cell has an event");
        // The same note is a remark in one row and the reason for refusal in the other. With
        // --strict the status is 1 and no map is written; otherwise the map is saved with the
        // values the note names.
        QCOMPARE(result.err, strict ? input + QStringLiteral(": ") + note + QStringLiteral(" (refused: --strict)\n")
                                    : input + QStringLiteral(": note: ") + note + u'\n');
        QCOMPARE(result.status, strict ? 1 : 0);
        QCOMPARE(fileContent(output), strict ? QByteArray() : savedMap(map));
    }

    void refusedImportsWriteNothing_data()
    {
        QTest::addColumn<QString>("inputName");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        // Empty content means that the test writes no file at all, so this input really is missing
        // and the next one can be made a folder.
        QTest::newRow("missing file") << "missing.tmx" << QByteArray() << "No such file or directory";
        QTest::newRow("folder") << "folder.tmx" << QByteArray() << "This is a folder.";
        QTest::newRow("not TMX") << "plain.tmx" << QByteArray("hello") << "plain.tmx:1: ";
        // The text breaks off inside a string on its third line, and the message has to give that
        // line.
        QTest::newRow("JSON cut short") << "short.tmj" << QByteArray("{\n\"type\":\n\"map") << "short.tmj:3: The JSON is malformed";
        QTest::newRow("other name") << "map.xml" << QByteArray("<map/>") << "does not end in .tmx, .tmj or .json";
        QTest::newRow("no tile layer")
            << "nolayers.tmj"
            << QByteArray("{\"type\":\"map\",\"orientation\":\"orthogonal\",\"width\":18,\"height\":16,\"tilewidth\":23,"
                          "\"tileheight\":23,\"layers\":[],\"properties\":[{\"name\":\"name\",\"value\":\"x\"}]}")
            << "nolayers.tmj: The map has no tile layer";
        // Named in the Tiled map, by its cell, before anything is written.
        TileMap chinese;
        chinese.name = QStringLiteral("Map \u4e2d");
        QTest::newRow("map name beyond Windows-1252")
            << "chinese.tmx" << ExportTiled(TiledFormat::Tmx, chinese, TilesetFileName)
            << "chinese.tmx: The map name holds \"\u4e2d\" (U+4E2D), which a map file cannot store: its texts are Windows-1252.";
        // The name is emptied so that the event is the only text that cannot be stored; otherwise
        // the name might be reported first.
        chinese.name.clear();
        // Cell 40 is in column 4 of row 2, both counted from 0, because 40 = 2 * 18 + 4. The
        // character takes two UTF-16 units in a QString, and the message has to give it as one
        // code point.
        chinese.cells[40].Event = QStringLiteral("MSG=\U0001F600");
        QTest::newRow("event beyond Windows-1252")
            << "emoji.tmj" << ExportTiled(TiledFormat::Tmj, chinese, TilesetFileName)
            << "emoji.tmj: The event of cell 40 (column 4, row 2) holds \"\U0001F600\" (U+1F600), which a map file cannot "
               "store: its texts are Windows-1252.";
        // Each text on its own: half a surrogate pair ending the name is
        // named as the name's, not as the next event's, and one ending the
        // last event is not dropped; the Tiled map is named, never the output.
        TileMap halves;
        halves.name = QStringLiteral("Half");
        // The two events lie in neighbouring cells and are the only ones, so cell 40 has the first
        // event after the name and cell 41 the last event of the map.
        halves.cells[40].Event = QStringLiteral("MSG=Hi");
        halves.cells[41].Event = QStringLiteral("MSG=Ho");
        QByteArray json = ExportTiled(TiledFormat::Tmj, halves, TilesetFileName);
        // The half pair is put into the finished JSON as an escape, since UTF-8 has no valid form
        // for it. This row edits a copy, because the next row needs the JSON with its name still
        // whole.
        QTest::newRow("map name ending in half a surrogate pair")
            << "halfname.tmj" << QByteArray(json).replace("\"Half\"", "\"Half\\ud83d\"")
            << "halfname.tmj: The map name holds U+D83D, half of a surrogate pair without its other half, which a map "
               "file cannot store: its texts are Windows-1252.";
        QTest::newRow("last event ending in half a surrogate pair")
            << "halfevent.tmj" << json.replace("\"MSG=Ho\"", "\"MSG=Ho\\ud83d\"")
            << "halfevent.tmj: The event of cell 41 (column 5, row 2) holds U+D83D, half of a surrogate pair without its "
               "other half, which a map file cannot store: its texts are Windows-1252.";
    }
    void refusedImportsWriteNothing()
    {
        QFETCH(QString, inputName);
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        const QString input = path(inputName);
        if (!content.isEmpty())
            QVERIFY(writeFile(input, content));
        if (inputName.startsWith(QStringLiteral("folder")))
            QVERIFY(QDir(m_dir.path()).mkpath(inputName));
        const QString output = path(QStringLiteral("kept.cms"));
        // The output already exists with known content. A refused import has to leave these bytes
        // alone, so it must not empty the file before it knows that the import works.
        QVERIFY(writeFile(output, "before"));

        const Run result = run({QStringLiteral("import"), input, QStringLiteral("-o"), output});
        QCOMPARE(result.status, 1);
        QVERIFY2(result.err.contains(reason), qPrintable(result.err));
        QCOMPARE(result.err.count(u'\n'), 1);
        QCOMPARE(fileContent(output), QByteArray("before"));

        // Standard output gets nothing either, and the same line is said.
        const Run toOutput = run({QStringLiteral("import"), input, QStringLiteral("-o"), QStringLiteral("-")});
        QCOMPARE(toOutput.status, 1);
        QCOMPARE(toOutput.out, QString());
        QCOMPARE(toOutput.err, QString(result.err).replace(output, input));
    }

    // Each reader keeps its own bound and words for a file past it: a map
    // for diff, merge and textconv, a Tiled map and its tileset file. The
    // files are sparse, so that none takes the disk it says it takes.
    void filesPastTheirBoundAreRefused_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("largeFile");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("reason");
        const QString tmx = QStringLiteral("withtileset.tmx");
        // The size is one byte past the bound, the smallest that must be refused. diff and merge
        // end with 2, as 1 has another meaning for diff; import ends with 1.
        QTest::newRow("map for diff")
            << QStringList{QStringLiteral("diff"), QStringLiteral("large.cms"), m_island} << "large.cms"
            << LargestMapFile + 1 << 2
            << "large.cms: The file is longer than 8 MiB, far more than a map holds.";
        QTest::newRow("map for merge")
            << QStringList{QStringLiteral("merge"), m_island, QStringLiteral("large.cms"), m_island,
                           QStringLiteral("-o"), QStringLiteral("merged.cms")}
            << "large.cms"
            << LargestMapFile + 1 << 2 << "large.cms (ours): The file is longer than 8 MiB, far more than a map holds.";
        QTest::newRow("Tiled map")
            << strings({"import", "large.tmx", "-o", "imported.cms"}) << "large.tmx" << LargestTiledFile + 1 << 1
            << "large.tmx: The file is longer than 64 MiB, far more than a map holds.";
        // The Tiled map named on the command line is small here. The file that is too long is the
        // tileset it refers to, so the message has to name both.
        QTest::newRow("tileset file")
            << QStringList{QStringLiteral("import"), tmx, QStringLiteral("-o"), QStringLiteral("imported.cms")}
            << "large.tsx" << LargestTilesetFile + 1 << 1
            << "withtileset.tmx: The tileset file \"large.tsx\" cannot be read: it is larger than 1024 KiB, far more "
               "than four tiles need.";
    }
    void filesPastTheirBoundAreRefused()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, largeFile);
        QFETCH(qint64, size);
        QFETCH(int, status);
        QFETCH(QString, reason);
        QTemporaryDir work;
        QFile large(work.filePath(largeFile));
        // resize() makes the file longer without writing data, so it has its full length at once.
        // It is closed before the program starts and looks at it.
        QVERIFY(large.open(QIODevice::WriteOnly) && large.resize(size));
        large.close();
        // The dot has to match line ends as well, because the tileset element spans several lines.
        // The whole element gives way to a reference to large.tsx with the same first tile number.
        const QRegularExpression tileset(QStringLiteral("<tileset .*</tileset>"),
                                         QRegularExpression::DotMatchesEverythingOption);
        const QString tmx = QString::fromUtf8(ExportTiled(TiledFormat::Tmx, TileMap(), TilesetFileName))
                                .replace(tileset, QStringLiteral("<tileset firstgid=\"1\" source=\"large.tsx\"/>"));
        // Written for every row, though only the tileset row names it on the command line.
        QVERIFY(writeFile(work.filePath(QStringLiteral("withtileset.tmx")), tmx.toUtf8()));

        const Run result = run(arguments, work.path());
        QCOMPARE(result.status, status);
        QVERIFY2(result.err.contains(reason), qPrintable(result.err));
        QVERIFY(!QFile::exists(work.filePath(QStringLiteral("imported.cms"))));
        QVERIFY(!QFile::exists(work.filePath(QStringLiteral("merged.cms"))));
    }

    // One table names the commands: the overview lists each, and each
    // parses its own --help and refuses a call without its files.
    void everyCommandHasHelp_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("usage");
        QTest::newRow("check") << "check" << "check FILE...";
        QTest::newRow("render") << "render" << "render FILE...";
        QTest::newRow("export") << "export" << "export FILE...";
        QTest::newRow("import") << "import" << "import IN...";
        QTest::newRow("diff") << "diff" << "diff OLD NEW";
        QTest::newRow("textconv") << "textconv" << "textconv FILE";
        QTest::newRow("merge-driver") << "merge-driver" << "merge-driver BASE OURS THEIRS [MARKER-SIZE [PATH]]";
        QTest::newRow("merge") << "merge" << "merge BASE OURS THEIRS";
    }

    void everyCommandHasHelp()
    {
        QFETCH(QString, command);
        QFETCH(QString, usage);
        // The space after the name matters: without it the line for merge-driver would also
        // satisfy the search for merge. The line feed and two spaces tie the match to the list of
        // commands.
        QVERIFY(run({QStringLiteral("--help")}).out.contains(QStringLiteral("\n  ") + command + u' '));
        const Run help = run({command, QStringLiteral("--help")});
        QCOMPARE(help.status, 0);
        // The usage must end its line, so arguments added to a command without a change to this
        // table make the test fail.
        QVERIFY2(help.out.contains(u' ' + usage + u'\n'), qPrintable(help.out));
        // Without its files each of these commands must give up at once with status 2. One that
        // waited for standard input instead would not end that way.
        const Run bare = run({command});
        QCOMPARE(bare.status, 2);
        QVERIFY(bare.err.endsWith(QStringLiteral("Try 'tessellon-map --help'.\n")));
    }
};

// The guiless main makes only a QCoreApplication, which is enough since the test draws into QImage
// and opens no window. The moc file is included after the class because a class with Q_OBJECT in a
// .cpp file needs its generated code in the same file.
QTEST_GUILESS_MAIN(tst_CommandLine)
#include "tst_commandline.moc"
