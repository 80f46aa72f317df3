// git mergetool -t tessellon on a real conflict in a temporary repository,
// the merge window driven from outside its process as a user drives it: X
// key events sent with xdotool to the screen of onxvfb.sh. One run settles a
// cell from ours and another from theirs and ends in a committed merge; the
// other is quit with a conflict left, and git keeps the map unmerged and as
// the merge driver left it. Exits with 77, which CTest counts as skipped,
// without xdotool.

#include "maprepository.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <QTest>

#include <cstdio>

namespace {

// Cell 40 (sand, "1:1:1") conflicts in its tile and cell 100 ("0:1:2") in its
// layer; theirs also changes cell 200, which merges cleanly.
const Edits Ours{{40, "0:1:1"}, {100, "0:1:4"}};
const Edits Theirs{{40, "3:1:1"}, {100, "0:1:7"}, {200, "2:0:1"}};

// How long the window may take to appear or to answer a key.
constexpr int WindowWait = 20000;

} // namespace

class tst_MergeTool : public QObject, MapRepository
{
    Q_OBJECT

    QProcess m_mergetool;
    QString m_window;
    // The map as the merge driver left it, before git mergetool started.
    QByteArray m_driverLeft;

    QString xdotool(const QStringList &arguments) const
    {
        return QString::fromUtf8(RunProgram(QStringLiteral("xdotool"), arguments).out).trimmed();
    }

    // git-setup names the editor beside the tool, where an installation
    // has it; in the build tree it is elsewhere.
    bool pointMergeToolAtTheEditor()
    {
        return gitOk({QStringLiteral("config"), QStringLiteral("mergetool.tessellon.cmd"),
                      QStringLiteral("'%1' --merge \"$BASE\" \"$LOCAL\" \"$REMOTE\" \"$MERGED\"")
                          .arg(QStringLiteral(TESSELLON_PROGRAM))});
    }

    // The title of the merge window, or nothing once it is gone.
    QString title() const { return xdotool({QStringLiteral("getwindowname"), m_window}); }

    // Keys as xdotool names them, sent to the window that has the focus.
    void press(const QString &keys) const { xdotool({QStringLiteral("key"), keys}); }

    // Ends the window with Ctrl+S and git mergetool with status 0: the map merged.
    void finish()
    {
        press(QStringLiteral("ctrl+s"));
        QVERIFY(m_mergetool.waitForFinished(WindowWait));
        QCOMPARE(m_mergetool.exitCode(), 0);
        QCOMPARE(git({QStringLiteral("ls-files"), QStringLiteral("-u")}).out, QByteArray());
    }

private slots:
    void initTestCase() { QVERIFY(readIsland()); }

    // A repository set up by git-setup whose branch theirs conflicts with
    // main, merged, and git mergetool started on the map with the window
    // found and focused.
    void init()
    {
        QVERIFY(makeRepository());
        QVERIFY(setUpWithTheIsland());
        QVERIFY(pointMergeToolAtTheEditor());
        QVERIFY(checkout(QStringLiteral("theirs"), true));
        QVERIFY(commitMap(edited(m_island, Theirs), QStringLiteral("Theirs")));
        QVERIFY(checkout(QStringLiteral("main")));
        QVERIFY(commitMap(edited(m_island, Ours), QStringLiteral("Ours")));
        QCOMPARE(merge(QStringLiteral("theirs")).status, 1);
        m_driverLeft = fileContent(inRepo(QStringLiteral("island.cms")));

        m_mergetool.setWorkingDirectory(repo());
        m_mergetool.setProcessEnvironment(m_environment);
        m_mergetool.start(QStringLiteral("git"), {QStringLiteral("mergetool"), QStringLiteral("-t"),
                                                  QStringLiteral("tessellon"), QStringLiteral("--"),
                                                  QStringLiteral("island.cms")});
        QTRY_VERIFY_WITH_TIMEOUT(
            !(m_window = xdotool({QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral("^island\\.cms ")}))
                 .isEmpty(),
            WindowWait);
        xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), m_window});
        QTRY_COMPARE_WITH_TIMEOUT(title(), QStringLiteral("island.cms \u2013 2 of 2 conflicts left"), WindowWait);
    }

    void cleanup()
    {
        if (m_mergetool.state() != QProcess::NotRunning) {
            m_mergetool.kill();
            m_mergetool.waitForFinished();
        }
    }

    // Ours for cell 40, the first conflict, theirs for cell 100, the next.
    void settledAndCommitted()
    {
        press(QStringLiteral("ctrl+2"));
        QTRY_COMPARE_WITH_TIMEOUT(title(), QStringLiteral("island.cms \u2013 1 of 2 conflicts left"), WindowWait);
        press(QStringLiteral("alt+Down"));
        press(QStringLiteral("ctrl+3"));
        QTRY_COMPARE_WITH_TIMEOUT(title(), QStringLiteral("island.cms \u2013 0 of 2 conflicts left"), WindowWait);
        finish();
        QVERIFY(gitOk({QStringLiteral("commit"), QStringLiteral("--no-edit")}));
        // By lines, so that a fault names the first line that differs.
        QCOMPARE(git({QStringLiteral("show"), QStringLiteral("HEAD:island.cms")}).out.split('\n'),
                 edited(m_island, {{40, "0:1:1"}, {100, "0:1:7"}, {200, "2:0:1"}}).split('\n'));
        QCOMPARE(git({QStringLiteral("rev-parse"), QStringLiteral("HEAD^2")}).out,
                 git({QStringLiteral("rev-parse"), QStringLiteral("theirs")}).out);
        QCOMPARE(git({QStringLiteral("status"), QStringLiteral("--porcelain"), QStringLiteral("--untracked-files=no")}).out,
                 QByteArray());
    }

    // Every conflict ours: the bytes the driver wrote, which its record no
    // longer holds back from the commit once the window settled them.
    void everyConflictOursCommits()
    {
        press(QStringLiteral("ctrl+shift+o"));
        QTRY_COMPARE_WITH_TIMEOUT(title(), QStringLiteral("island.cms \u2013 0 of 2 conflicts left"), WindowWait);
        finish();
        QCOMPARE(fileContent(inRepo(QStringLiteral("island.cms"))), m_driverLeft);
        QVERIFY(gitOk({QStringLiteral("commit"), QStringLiteral("--no-edit")}));
    }

    // One conflict settled, then the window quit: nothing written, and git
    // puts its own copy back.
    void quitWithAConflictLeft()
    {
        const QByteArray stages = git({QStringLiteral("ls-files"), QStringLiteral("-u")}).out;
        QCOMPARE(stages.count('\n'), 3);
        press(QStringLiteral("ctrl+3"));
        QTRY_COMPARE_WITH_TIMEOUT(title(), QStringLiteral("island.cms \u2013 1 of 2 conflicts left"), WindowWait);
        press(QStringLiteral("ctrl+q"));
        // The question takes the focus from the window.
        QTRY_VERIFY_WITH_TIMEOUT(xdotool({QStringLiteral("getwindowfocus")}) != m_window, WindowWait);
        press(QStringLiteral("alt+q"));
        QVERIFY(m_mergetool.waitForFinished(WindowWait));
        QCOMPARE(m_mergetool.exitCode(), 1);

        QCOMPARE(git({QStringLiteral("ls-files"), QStringLiteral("-u")}).out, stages);
        QCOMPARE(fileContent(inRepo(QStringLiteral("island.cms"))), m_driverLeft);
    }
};

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) {
        std::fputs("Skipped: no xdotool (Debian package xdotool; scripts/test.sh installs it).\n", stderr);
        return 77;
    }
    tst_MergeTool test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mergetool.moc"
