/*
 * Tests what the editor makes of its command line, at three levels: a window opened in the test's
 * own process through ShowEditor, the result of ReadCommandLine, and the built program run as a
 * child process for its files, output and exit status. The in-process tests write their map files
 * to one temporary folder that lasts as long as the test object. The open map is global, so a load
 * is checked in Map as well as in the window.
 */
#include "editor/commandline.h"
#include "editor/frmmain.h"
#include "map/currentmap.h"
#include "render/tiles.h"
#include "dialogchecks.h"
#include "testsupport.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <tuple>

class tst_Arguments : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Writes a map file and returns its path: the name, the given first cell, then "5:0:1" for
    // each of the other CellCount - 1 cells, with CRLF line ends. The name also becomes the file
    // name, so a second call with the same name overwrites the first file.
    QString mapFile(const QByteArray &name, const QByteArray &firstCell)
    {
        QByteArray content = name + "\r\n" + firstCell + "\r\n";
        for (int i = 1; i < CellCount; ++i)
            content += "5:0:1\r\n";
        const QString file = m_dir.filePath(QString::fromLatin1(name) + QStringLiteral(".cms"));
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(content) != content.size())
            qFatal("cannot write the test map");
        return file;
    }

private slots:
    void aMapArgumentOpensAsOpenMapDoes()
    {
        // A mark in cell 100 from before the load; the comparison with MapCell() below expects it
        // gone, since the file has "5:0:1" there.
        SetTileAndWalkable(100, 1, 0);
        frmMain window;

        ShowEditor(window, {mapFile("Harbour", "3:1:2,MSG=hi"), std::nullopt});

        // Polled, so that the test holds whether or not the file has been read when ShowEditor
        // returns. The checks after it rely on the load being done.
        QTRY_COMPARE(window.windowTitle(), QStringLiteral("Tessellon - Harbour"));
        QCOMPARE(window.findChild<QLabel *>(QStringLiteral("lblName"))->text(), QStringLiteral("Name: Harbour"));
        QVERIFY(window.isVisible());
        // The file puts the tile type first and MapCell puts it second: "3:1:2" becomes 1, 3, 2.
        QCOMPARE(Map[0], (MapCell{1, 3, 2, QStringLiteral("MSG=hi")}));
        QCOMPARE(Map[100], MapCell());
        QCOMPARE(cellPixels(CanvasImage(window), 0), TilePicture(3));
    }

    // Save Map then offers the file, as after Open Map.
    void saveOffersTheMapOfTheArgument()
    {
        frmMain window;
        const QString file = mapFile("Offered", "0:1:1");
        ShowEditor(window, {file, std::nullopt});
        QTRY_COMPARE(window.windowTitle(), QStringLiteral("Tessellon - Offered"));
        FakeDialogs dialogs;
        dialogs.replies = {QString()};

        window.findChild<QAction *>(QStringLiteral("mnuSave"))->trigger();

        // What is offered is the full path the map was opened from, not just the map's name.
        QCOMPARE(dialogs.offeredNames, QStringList{file});
    }

    void aBadMapArgumentShowsTheErrorAndKeepsTheWindow()
    {
        frmMain window;
        MessageBoxSeen seen;
        // Arranged before ShowEditor, so that the answer is ready whenever the message box comes
        // up.
        pressOkOnNextMessageBox(seen);

        ShowEditor(window, {m_dir.filePath(QStringLiteral("missing.cms")), std::nullopt});

        QTRY_VERIFY(seen.shown);
        QCOMPARE(seen.title, QStringLiteral("Error"));
        QCOMPARE(seen.icon, QMessageBox::Critical);
        QVERIFY2(seen.text.contains(QStringLiteral("missing.cms")), qPrintable(seen.text));
        QVERIFY(window.isVisible());
        // The failed load must leave the title of a window without a map file, not one naming
        // missing.cms.
        QCOMPARE(window.windowTitle(), QStringLiteral("Tessellon by the Tessellon developers"));
    }

    void historyIsKeptUnlessNoHistory_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("keepHistory");
        // ReadCommandLine takes the whole argument list, so each row begins with the program's
        // name. The last row has the option after the file, where it must still count.
        QTest::newRow("by default") << QStringList{QStringLiteral("tessellon")} << true;
        QTest::newRow("with a map") << QStringList{QStringLiteral("tessellon"), QStringLiteral("a.cms")} << true;
        QTest::newRow("--no-history") << QStringList{QStringLiteral("tessellon"), QStringLiteral("--no-history")} << false;
        QTest::newRow("--no-history and a map")
            << QStringList{QStringLiteral("tessellon"), QStringLiteral("a.cms"), QStringLiteral("--no-history")} << false;
    }
    void historyIsKeptUnlessNoHistory()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, keepHistory);
        const EditorCommandLine commandLine = ReadCommandLine(arguments);
        QCOMPARE(commandLine.exitStatus, std::nullopt);
        QCOMPARE(commandLine.keepHistory, keepHistory);
    }

    // Two starts side by side, each with a state folder of its own: the one
    // that keeps its history makes the store, the other writes nothing.
    void noHistoryWritesNothingInTheStateFolder()
    {
        QTemporaryDir kept;
        QTemporaryDir notKept;
        // Declared after the folders and so destroyed before them: if a check fails and returns
        // early, QProcess kills its program before the folder is removed.
        QProcess keeping;
        QProcess notKeeping;
        const QStringList noHistory{QStringLiteral("--no-history")};
        for (auto [program, folder, arguments] : {std::tuple{&keeping, &kept, QStringList()},
                                                  std::tuple{&notKeeping, &notKept, noHistory}}) {
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            // Set for the child alone and before it starts, so that the two programs cannot share
            // a state folder and the test's own environment stays as it was.
            environment.insert(QStringLiteral("XDG_STATE_HOME"), folder->path());
            program->setProcessEnvironment(environment);
            program->start(QStringLiteral(TESSELLON_PROGRAM), arguments);
            QVERIFY(program->waitForStarted());
        }

        // The first program's store serves as the clock: once it exists, a program started beside
        // it has had about as long to make one, and an empty folder means something.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(kept.filePath(QStringLiteral("tessellon/history.sqlite"))), 20000);
        // Still running, so its folder is not empty merely because the program ended early.
        QCOMPARE(notKeeping.state(), QProcess::Running);
        notKeeping.kill();
        keeping.kill();
        QVERIFY(notKeeping.waitForFinished());
        QVERIFY(keeping.waitForFinished());
        // Hidden entries are listed too, so that a dot file would also fail the test.
        QCOMPARE(QDir(notKept.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }

    // The program itself, for what it answers on the terminal instead of opening its window.
    void terminalAnswers_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("stdoutStart");
        QTest::addColumn<QString>("stderrPart");
        QTest::addColumn<bool>("display");
        // Rows with status 2 expect their message on stderr and nothing on stdout; rows with
        // status 0 expect their answer on stdout.
        QTest::newRow("two files") << QStringList{QStringLiteral("a.cms"), QStringLiteral("b.cms")} << 2 << ""
                                   << "Tessellon: Only one map file can be opened.\nUsage: " << true;
        QTest::newRow("unknown option") << QStringList{QStringLiteral("--frobnicate")} << 2 << ""
                                        << "Tessellon: Unknown option 'frobnicate'.\nUsage: " << true;
        QTest::newRow("help") << QStringList{QStringLiteral("--help")} << 0 << "Usage: " << "" << true;
        QTest::newRow("--merge with three files")
            << QStringList{QStringLiteral("--merge"), QStringLiteral("b.cms"), QStringLiteral("o.cms"), QStringLiteral("t.cms")}
            << 2 << "" << "Tessellon: --merge takes four files: BASE OURS THEIRS MERGED.\nUsage: " << true;
        // After "--" even Qt's own options are file names: two here.
        QTest::newRow("Qt's options after --")
            << QStringList{QStringLiteral("--"), QStringLiteral("-reverse"), QStringLiteral("-style")} << 2 << ""
            << "Tessellon: Only one map file can be opened.\nUsage: " << true;
        QTest::newRow("version")
            << QStringList{QStringLiteral("--version")} << 0 << "Tessellon " TESSELLON_VERSION "\n" << "" << true;
        // On a terminal without any display, as over ssh or in a build job.
        QTest::newRow("help, no display") << QStringList{QStringLiteral("--help")} << 0 << "Usage: " << "" << false;
        QTest::newRow("-h, no display") << QStringList{QStringLiteral("-h")} << 0 << "Usage: " << "" << false;
        QTest::newRow("version, no display")
            << QStringList{QStringLiteral("--version")} << 0 << "Tessellon " TESSELLON_VERSION "\n" << "" << false;
        // Qt's own -reverse must not be refused as an unknown option, as --frobnicate is above,
        // even when there is no display.
        QTest::newRow("help beside Qt's own option, no display")
            << QStringList{QStringLiteral("-reverse"), QStringLiteral("--help")} << 0 << "Usage: " << "" << false;
    }
    void terminalAnswers()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, stdoutStart);
        QFETCH(QString, stderrPart);
        QFETCH(bool, display);
        QProcess program;
        if (!display) {
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            // These variables tell Qt its platform plugin and its X11 or Wayland display. Rows
            // with display set keep the test's environment unchanged.
            for (const char *variable : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
                environment.remove(QLatin1String(variable));
            program.setProcessEnvironment(environment);
        }
        program.start(QStringLiteral(TESSELLON_PROGRAM), arguments);

        // A program that opened its window instead of answering would go on running, and fails
        // here after 30 seconds.
        QVERIFY(program.waitForFinished(30000));
        // Checked before the exit code, which means nothing after a crash.
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), status);
        const QString out = QString::fromLocal8Bit(program.readAllStandardOutput());
        const QString err = QString::fromLocal8Bit(program.readAllStandardError());
        // With no expected start, stdout must be empty; otherwise only its beginning is compared,
        // so the rest of the usage text can change without touching the rows.
        QVERIFY2(stdoutStart.isEmpty() ? out.isEmpty() : out.startsWith(stdoutStart), qPrintable(out));
        // contains() is true for an empty part, so rows that expect no message do not check stderr
        // at all.
        QVERIFY2(err.contains(stderrPart), qPrintable(err));
    }
};

// Makes the QApplication that the in-process windows need. The moc file is included below because
// the Q_OBJECT class stands in a .cpp file.
QTEST_MAIN(tst_Arguments)
#include "tst_arguments.moc"
