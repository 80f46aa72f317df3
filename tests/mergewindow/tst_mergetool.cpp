// git mergetool -t tessellon on a real conflict in a temporary repository,
// the merge window driven from outside its process as a user drives it: X
// key events sent with xdotool to the screen of onxvfb.sh. One run settles a
// cell from ours and another from theirs and ends in a committed merge; the
// other is quit with a conflict left, and git keeps the map unmerged and as
// the merge driver left it. Exits with 77, which CTest counts as skipped,
// without xdotool.

#include "maptestsupport.h"
#include "toolrun.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <memory>

namespace {

using Edits = QList<QPair<int, QByteArray>>;

// Cell 40 (sand, "1:1:1") conflicts in its tile and cell 100 ("0:1:2") in its
// layer; theirs also changes cell 200, which merges cleanly.
const Edits Ours{{40, "0:1:1"}, {100, "0:1:4"}};
const Edits Theirs{{40, "3:1:1"}, {100, "0:1:7"}, {200, "2:0:1"}};

// How long the window may take to appear or to answer a key.
constexpr int WindowWait = 20000;

} // namespace

class tst_MergeTool : public QObject
{
    Q_OBJECT

    QByteArray m_island;
    std::unique_ptr<QTemporaryDir> m_dir;
    QProcessEnvironment m_environment;
    QProcess m_mergetool;
    QString m_window;
    // The map as the merge driver left it, before git mergetool started.
    QByteArray m_driverLeft;

    QString repo() const { return m_dir->filePath(QStringLiteral("repo")); }
    QString map() const { return QDir(repo()).filePath(QStringLiteral("island.cms")); }

    ToolRun git(const QStringList &arguments) const
    {
        return RunProgram(QStringLiteral("git"), arguments, repo(), m_environment);
    }

    bool gitOk(const QStringList &arguments) const { return GitOk(arguments, repo(), m_environment); }

    QString xdotool(const QStringList &arguments) const
    {
        return QString::fromUtf8(RunProgram(QStringLiteral("xdotool"), arguments).out).trimmed();
    }

    QByteArray edited(const Edits &edits) const
    {
        QList<QByteArray> lines = m_island.split('\n');
        for (const auto &[cell, line] : edits)
            lines[cell + 1] = line + '\r';
        return lines.join('\n');
    }

    bool commitMap(const Edits &edits, const QString &message) const
    {
        return writeFile(map(), edited(edits)) && gitOk({QStringLiteral("add"), QStringLiteral("-A")})
               && gitOk({QStringLiteral("commit"), QStringLiteral("-qm"), message});
    }

    // The merge window as git mergetool's tool "tessellon": its command,
    // git trusting its status, and git handing it the index stages rather
    // than its own line merge.
    bool setUpMergeTool() const
    {
        const QString command = QStringLiteral("'%1' --merge \"$BASE\" \"$LOCAL\" \"$REMOTE\" \"$MERGED\"")
                                    .arg(QStringLiteral(TESSELLON_PROGRAM));
        return gitOk({QStringLiteral("config"), QStringLiteral("mergetool.tessellon.cmd"), command})
               && gitOk({QStringLiteral("config"), QStringLiteral("mergetool.tessellon.trustExitCode"),
                         QStringLiteral("true")})
               && gitOk({QStringLiteral("config"), QStringLiteral("mergetool.tessellon.hideResolved"),
                         QStringLiteral("false")});
    }

    // The title of the merge window, or nothing once it is gone.
    QString title() const { return xdotool({QStringLiteral("getwindowname"), m_window}); }

    // Keys as xdotool names them, sent to the window that has the focus.
    void press(const QString &keys) const { xdotool({QStringLiteral("key"), keys}); }

private slots:
    void initTestCase()
    {
        m_island = fileContent(QFINDTESTDATA("../../packaging/screenshot/island.cms"));
        QVERIFY(!m_island.isEmpty());
    }

    // A repository set up by git-setup whose branch theirs conflicts with
    // main, merged, and git mergetool started on the map with the window
    // found and focused.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_environment = IsolatedGitEnvironment(m_dir->filePath(QStringLiteral("home")));
        QVERIFY(MakeRepository(repo(), m_environment));
        QCOMPARE(RunProgram(QStringLiteral(TESSELLON_MAP_PROGRAM), {QStringLiteral("git-setup")}, repo(), m_environment)
                     .status,
                 0);
        QVERIFY(setUpMergeTool());
        QVERIFY(commitMap({}, QStringLiteral("The island")));
        QVERIFY(gitOk({QStringLiteral("checkout"), QStringLiteral("-qb"), QStringLiteral("theirs")}));
        QVERIFY(commitMap(Theirs, QStringLiteral("Theirs")));
        QVERIFY(gitOk({QStringLiteral("checkout"), QStringLiteral("-q"), QStringLiteral("main")}));
        QVERIFY(commitMap(Ours, QStringLiteral("Ours")));
        QCOMPARE(git({QStringLiteral("merge"), QStringLiteral("--no-edit"), QStringLiteral("theirs")}).status, 1);
        m_driverLeft = fileContent(map());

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
        press(QStringLiteral("ctrl+s"));
        QVERIFY(m_mergetool.waitForFinished(WindowWait));
        QCOMPARE(m_mergetool.exitCode(), 0);

        QCOMPARE(git({QStringLiteral("ls-files"), QStringLiteral("-u")}).out, QByteArray());
        QVERIFY(gitOk({QStringLiteral("commit"), QStringLiteral("--no-edit")}));
        // By lines, so that a fault names the first line that differs.
        QCOMPARE(git({QStringLiteral("show"), QStringLiteral("HEAD:island.cms")}).out.split('\n'),
                 edited({{40, "0:1:1"}, {100, "0:1:7"}, {200, "2:0:1"}}).split('\n'));
        QCOMPARE(git({QStringLiteral("rev-parse"), QStringLiteral("HEAD^2")}).out,
                 git({QStringLiteral("rev-parse"), QStringLiteral("theirs")}).out);
        QCOMPARE(git({QStringLiteral("status"), QStringLiteral("--porcelain"), QStringLiteral("--untracked-files=no")}).out,
                 QByteArray());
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
        QCOMPARE(fileContent(map()), m_driverLeft);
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
