// Maps that the merge driver left with conflicts, in real git: the check
// that git-setup's hooks run refuses them in every operation that commits
// through a hook until they are settled, and passes them once they are;
// conflicts lists them again in each operation that leaves them; resolve and
// merge --take settle them; the driver's words during a rebase; the hooks
// beside a user's own.

#include "maprepository.h"

#include <QFile>
#include <QTemporaryDir>
#include <QStandardPaths>
#include <QTest>

class tst_GitGuard : public QObject, public MapRepository
{
    Q_OBJECT

    // The repository of twoBranches, made once.
    std::unique_ptr<QTemporaryDir> m_branches;

    QByteArray head() { return git({QStringLiteral("rev-parse"), QStringLiteral("HEAD")}).out; }

    // main paints cell 40 grass and cell 80 snow, the branch theirs paints
    // cell 40 water and cell 0 snow: one conflict, and a change of each side
    // beside it, so that neither side's commit is left empty. The event of
    // cell 39 makes the lines around cell 40 found nowhere else in the map: a
    // patch (git am, rebase --apply) applies by its context lines, and the
    // island's rows repeat.
    bool twoBranches()
    {
        const QByteArray base = edited(m_island, {{39, "1:1:1,MSG=Harbour"}});
        return setUpWithTheIsland() && commitMap(base, QStringLiteral("The harbour"))
               && checkout(QStringLiteral("theirs"), true)
               && commitMap(edited(base, {{40, "3:1:1"}, {0, "2:1:1"}}), QStringLiteral("Water at column 4"))
               && checkout(QStringLiteral("main"))
               && commitMap(edited(base, {{40, "0:1:1"}, {80, "2:1:1"}}), QStringLiteral("Grass at column 4"));
    }

    // The refusal names the map, its conflicting cell and the ways out.
    static bool refused(const ToolRun &run)
    {
        return run.status != 0
               && run.err.contains(QStringLiteral("tessellon-map: island.cms holds 1 conflict of a merge, unsettled"))
               && run.err.contains(QStringLiteral("island.cms:42: conflict in cell 40 (column 4, row 2, line 42): tile: "))
               && run.err.contains(QStringLiteral("git mergetool -t tessellon -- island.cms"))
               && run.err.contains(QStringLiteral("tessellon-map resolve island.cms"));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(readIsland());
        if (QStandardPaths::findExecutable(QStringLiteral("git")).isEmpty())
            QSKIP("git is not installed");
        QVERIFY(makeRepository() && twoBranches());
        const ToolRun patch = git(strings({"format-patch", "-1", "--stdout", "theirs"}));
        QVERIFY(writeFile(inRepo(QStringLiteral(".git/theirs.patch")), patch.out));
        m_branches = std::move(m_dir);
    }

    // Each operation that commits a conflicted map, with the hook git runs
    // for it: the map as the driver left it is refused and nothing is
    // committed; changed by hand, it is committed.
    void operationsRefuseUnsettledMaps_data()
    {
        QTest::addColumn<QString>("branch"); // checked out before the conflict
        QTest::addColumn<QStringList>("start");
        QTest::addColumn<bool>("add"); // git add before finishing
        QTest::addColumn<QStringList>("finish");
        QTest::addColumn<bool>("settled");
        const QString main = QStringLiteral("main"), theirs = QStringLiteral("theirs");
        struct Operation
        {
            const char *name;
            QString branch;
            QStringList start;
            bool add;
            QStringList finish;
        };
        const Operation operations[] = {
            {"commit (pre-commit)", main, strings({"merge", "theirs"}), true, strings({"commit", "--no-edit"})},
            {"commit -a (pre-commit)", main, strings({"merge", "theirs"}), false, strings({"commit", "-a", "--no-edit"})},
            {"merge --continue (pre-commit)", main, strings({"merge", "theirs"}), true, strings({"merge", "--continue"})},
            {"cherry-pick --continue (pre-commit)", main, strings({"cherry-pick", "theirs"}), true,
             strings({"cherry-pick", "--continue"})},
            {"rebase --continue (prepare-commit-msg)", theirs, strings({"rebase", "main"}), true,
             strings({"rebase", "--continue"})},
            {"rebase --apply (pre-applypatch)", theirs, strings({"rebase", "--apply", "main"}), true,
             strings({"rebase", "--continue"})},
            {"am --continue (pre-applypatch)", main, strings({"am", "-3", "--keep-cr", "PATCH"}), true, strings({"am", "--continue"})},
        };
        for (const Operation &operation : operations)
            for (const bool settled : {false, true})
                QTest::addRow("%s, %s", operation.name, settled ? "settled" : "unsettled")
                    << operation.branch << operation.start << operation.add << operation.finish << settled;
    }

    void operationsRefuseUnsettledMaps()
    {
        QFETCH(QString, branch);
        QFETCH(QStringList, start);
        QFETCH(bool, add);
        QFETCH(QStringList, finish);
        QFETCH(bool, settled);
        QVERIFY(copyRepository(m_branches->filePath(QStringLiteral("repo"))));
        start.replaceInStrings(QStringLiteral("PATCH"), inRepo(QStringLiteral(".git/theirs.patch")));
        QVERIFY(checkout(branch));

        const ToolRun conflict = git(start);
        QVERIFY2(conflict.status != 0 && git(strings({"ls-files", "-u"})).out.contains("island.cms"),
                 qPrintable(conflict.err));
        if (settled)
            QVERIFY(writeFile(inRepo(QStringLiteral("island.cms")),
                              edited(fileContent(inRepo(QStringLiteral("island.cms"))), {{40, "2:1:1"}})));
        if (add)
            QVERIFY(gitOk(strings({"add", "island.cms"})));
        const QByteArray before = head();
        const ToolRun finished = git(finish);
        if (!settled) {
            QVERIFY2(refused(finished), qPrintable(finished.err));
            QCOMPARE(head(), before);
            return;
        }
        QVERIFY2(finished.status == 0, qPrintable(finished.err));
        QVERIFY(head() != before);
        QCOMPARE(git(strings({"status", "--porcelain", "--untracked-files=no"})).out, QByteArray());
        QCOMPARE(git(strings({"show", "HEAD:island.cms"})).out.split('\n').value(41), QByteArray("2:1:1\r"));
    }

    // commit --no-verify commits the map knowingly as the driver left it;
    // the record is then stale, and later commits go through.
    void noVerifyCommits()
    {
        QVERIFY(copyRepository(m_branches->filePath(QStringLiteral("repo"))));
        QCOMPARE(git(strings({"merge", "theirs"})).status, 1);
        QVERIFY(gitOk(strings({"add", "island.cms"})));
        QVERIFY(refused(git(strings({"commit", "--no-edit"}))));
        QVERIFY(gitOk(strings({"commit", "--no-verify", "--no-edit"})));
        QVERIFY(commitMap(edited(m_island, {{0, "2:1:1"}}), QStringLiteral("Snow in the corner")));
    }

    // The merge's result is ours byte for byte (theirs changed nothing else):
    // after an abort the file is HEAD's again, and a later commit is no
    // merge's. git add took the stages away; git checkout -m brings them back
    // through the driver, for git mergetool.
    void abortAndStagesBack()
    {
        QVERIFY(makeRepository());
        QVERIFY(setUpWithTheIsland());
        QVERIFY(checkout(QStringLiteral("theirs"), true));
        QVERIFY(commitMap(edited(m_island, {{40, "3:1:1"}}), QStringLiteral("Water")));
        QVERIFY(checkout(QStringLiteral("main")));
        QVERIFY(commitMap(edited(m_island, {{40, "0:1:1"}}), QStringLiteral("Grass")));
        QCOMPARE(git(strings({"merge", "theirs"})).status, 1);
        QVERIFY(gitOk(strings({"add", "island.cms"})));
        QCOMPARE(git(strings({"status", "--porcelain"})).out, QByteArray());
        QVERIFY(gitOk(strings({"checkout", "-m", "--", "island.cms"})));
        QCOMPARE(git(strings({"status", "--porcelain", "--untracked-files=no"})).out, QByteArray("UU island.cms\n"));
        QVERIFY(gitOk(strings({"merge", "--abort"})));
        QVERIFY(writeFile(inRepo(QStringLiteral("notes.txt")), "the harbour\n"));
        QVERIFY(gitOk(strings({"add", "notes.txt"})));
        QVERIFY(gitOk(strings({"commit", "-qm", "Notes"})));
    }

    // conflicts lists the conflicts again in each operation that leaves a map
    // unmerged, with what the file holds now; a change by hand settles it.
    void conflictsInEachOperation_data()
    {
        QTest::addColumn<QString>("branch");
        QTest::addColumn<QByteArray>("stashed"); // cell 40 changed and stashed on branch, then main checked out
        QTest::addColumn<QStringList>("start");
        QTest::addColumn<QString>("conflict");
        const QString grassOverWater = QStringLiteral(
            "island.cms:42: conflict in cell 40 (column 4, row 2, line 42): tile: base sand, ours grass, theirs water; "
            "the file now holds tile grass");
        QTest::newRow("merge") << QStringLiteral("main") << QByteArray() << strings({"merge", "theirs"}) << grassOverWater;
        QTest::newRow("rebase") << QStringLiteral("theirs") << QByteArray() << strings({"rebase", "main"})
                                << grassOverWater;
        QTest::newRow("cherry-pick") << QStringLiteral("main") << QByteArray() << strings({"cherry-pick", "theirs"})
                                     << grassOverWater;
        QTest::newRow("stash pop") << QStringLiteral("theirs") << QByteArray("2:1:1") << strings({"stash", "pop"})
                                   << QStringLiteral("island.cms:42: conflict in cell 40 (column 4, row 2, line 42): "
                                                     "tile: base water, ours grass, theirs snow and ice; the file now "
                                                     "holds tile grass");
    }

    void conflictsInEachOperation()
    {
        QFETCH(QString, branch);
        QFETCH(QByteArray, stashed);
        QFETCH(QStringList, start);
        QFETCH(QString, conflict);
        QVERIFY(copyRepository(m_branches->filePath(QStringLiteral("repo"))));
        QVERIFY(checkout(branch));
        if (!stashed.isEmpty()) {
            QVERIFY(writeFile(inRepo(QStringLiteral("island.cms")),
                              edited(fileContent(inRepo(QStringLiteral("island.cms"))), {{40, stashed}})));
            QVERIFY(gitOk(strings({"stash", "-q"})));
            QVERIFY(checkout(QStringLiteral("main")));
        }
        QVERIFY(git(start).status != 0);

        const ToolRun unsettled = tool(strings({"conflicts"}));
        QCOMPARE(unsettled.status, 1);
        QCOMPARE(unsettled.out, (conflict + QStringLiteral("\nisland.cms: 1 conflict, unsettled: the file is as the "
                                                            "merge driver left it.\n"))
                                    .toUtf8());
        QVERIFY(writeFile(inRepo(QStringLiteral("island.cms")),
                          edited(fileContent(inRepo(QStringLiteral("island.cms"))), {{40, "3:1:1"}})));
        const ToolRun settled = tool(strings({"conflicts", "island.cms"}));
        QCOMPARE(settled.status, 0);
        QVERIFY2(settled.out.endsWith("the file now holds tile water\nisland.cms: settled in the file; git add "
                                      "island.cms marks it merged.\n"),
                 settled.out);
    }

    // A map that git add staged as the driver left it has no stages left:
    // conflicts names it from the record. resolve settles it in place once
    // git checkout -m has put the stages back, keeps ours' change beside the
    // conflict (git checkout --theirs would take theirs whole) and stages it.
    void resolveInPlace()
    {
        QVERIFY(copyRepository(m_branches->filePath(QStringLiteral("repo"))));
        QCOMPARE(git(strings({"merge", "theirs"})).status, 1);
        QVERIFY(gitOk(strings({"add", "island.cms"})));
        const ToolRun staged = tool(strings({"conflicts"}));
        QCOMPARE(staged.status, 1);
        QVERIFY2(staged.out.contains("island.cms: 1 conflict, unsettled: git add staged the map as the merge driver "
                                     "left it; git checkout -m -- island.cms puts the conflict back."),
                 staged.out);
        QCOMPARE(tool(strings({"resolve", "island.cms"})).status, 2);

        QVERIFY(gitOk(strings({"checkout", "-m", "--", "island.cms"})));
        const QByteArray driven = fileContent(inRepo(QStringLiteral("island.cms")));
        const ToolRun listed = tool(strings({"resolve", "island.cms"}));
        QCOMPARE(listed.status, 1);
        QCOMPARE(fileContent(inRepo(QStringLiteral("island.cms"))), driven);
        const ToolRun resolved = tool(strings({"resolve", "island.cms", "--take", "theirs"}));
        QVERIFY2(resolved.status == 0, qPrintable(resolved.err));
        QVERIFY(resolved.err.endsWith(QStringLiteral("island.cms: 1 conflict settled with theirs.\nisland.cms: staged.\n")));
        const QList<QByteArray> lines = fileContent(inRepo(QStringLiteral("island.cms"))).split('\n');
        QCOMPARE(lines.value(41), QByteArray("3:1:1\r"));
        QCOMPARE(lines.value(81), QByteArray("2:1:1\r"));
        QCOMPARE(git(strings({"ls-files", "-u"})).out, QByteArray());
        QCOMPARE(tool(strings({"conflicts"})).status, 0);
        QVERIFY(gitOk(strings({"commit", "--no-edit"})));
    }

    // merge --take into the map the driver left settles it, ours as well:
    // its bytes are then the driver's, and the record alone told them apart.
    void mergeTakeSettles_data()
    {
        QTest::addColumn<QString>("side");
        QTest::newRow("ours") << QStringLiteral("ours");
        QTest::newRow("theirs") << QStringLiteral("theirs");
    }

    void mergeTakeSettles()
    {
        QFETCH(QString, side);
        QVERIFY(copyRepository(m_branches->filePath(QStringLiteral("repo"))));
        QCOMPARE(git(strings({"merge", "theirs"})).status, 1);
        for (const char *stage : {"1", "2", "3"})
            QVERIFY(writeFile(m_dir->filePath(QLatin1String(stage) + QStringLiteral(".cms")),
                              git({QStringLiteral("show"), QStringLiteral(":%1:island.cms").arg(QLatin1String(stage))}).out));
        const ToolRun take = tool({QStringLiteral("merge"), m_dir->filePath(QStringLiteral("1.cms")),
                                   m_dir->filePath(QStringLiteral("2.cms")), m_dir->filePath(QStringLiteral("3.cms")),
                                   QStringLiteral("-o"), QStringLiteral("island.cms"), QStringLiteral("--take"), side});
        QCOMPARE(take.status, 0);
        QVERIFY(gitOk(strings({"add", "island.cms"})));
        QVERIFY(gitOk(strings({"commit", "--no-edit"})));
    }

    // During a rebase git swaps the sides: the driver says so, and that the
    // conflicts are listed before git rebase --continue.
    void rebaseWords()
    {
        QVERIFY(copyRepository(m_branches->filePath(QStringLiteral("repo"))));
        QVERIFY(checkout(QStringLiteral("theirs")));
        const ToolRun rebase = git(strings({"rebase", "main"}));
        QCOMPARE(rebase.status, 1);
        QVERIFY2(rebase.err.contains(QStringLiteral(
                     "island.cms: in a rebase, ours is the upstream being rebased onto and theirs your own commit being "
                     "replayed; settle the conflicts (tessellon-map conflicts lists them) before git rebase "
                     "--continue.")),
                 qPrintable(rebase.err));
        QVERIFY(gitOk(strings({"rebase", "--abort"})));
        QVERIFY(checkout(QStringLiteral("main")));
        const ToolRun merge = git(strings({"merge", "theirs"}));
        QVERIFY(!merge.err.contains(QStringLiteral("in a rebase")));
        const QStringList lines = merge.err.split(u'\n', Qt::SkipEmptyParts);
        QVERIFY2(lines.contains(QStringLiteral("island.cms: tessellon-map conflicts island.cms lists them again; git "
                                               "mergetool -t tessellon -- island.cms settles them in the merge window.")),
                 qPrintable(merge.err));
    }

    // A hook of the user's own is never replaced: git-setup tells the line
    // to add, and --remove takes out its own hooks and no other. With
    // core.hooksPath, every hook is the user's.
    void usersOwnHooks_data()
    {
        QTest::addColumn<bool>("hooksPath");
        QTest::newRow("a pre-commit of the user's") << false;
        QTest::newRow("core.hooksPath") << true;
    }

    void usersOwnHooks()
    {
        QFETCH(bool, hooksPath);
        QVERIFY(makeRepository());
        const QString hooks = hooksPath ? inRepo(QStringLiteral("githooks")) : inRepo(QStringLiteral(".git/hooks"));
        QVERIFY(QDir().mkpath(hooks));
        if (hooksPath)
            QVERIFY(gitOk({QStringLiteral("config"), QStringLiteral("core.hooksPath"), QStringLiteral("githooks")}));
        const QByteArray own = "#!/bin/sh\necho own hook\n";
        QVERIFY(writeFile(QDir(hooks).filePath(QStringLiteral("pre-commit")), own));

        const ToolRun setup = tool(strings({"git-setup"}));
        QCOMPARE(setup.status, 0);
        const QString line = QStringLiteral("[ ! -x '%1' ] || '%1' guard pre-commit \"$@\" || exit 1")
                                 .arg(QStringLiteral(TESSELLON_MAP_PROGRAM));
        QVERIFY2(setup.out.contains(line.toUtf8()), setup.out);
        QCOMPARE(fileContent(QDir(hooks).filePath(QStringLiteral("pre-commit"))), own);
        const QByteArray installed = fileContent(inRepo(QStringLiteral(".git/hooks/pre-applypatch")));
        QCOMPARE(installed.isEmpty(), hooksPath);
        QCOMPARE(setup.out.count("is your own hook"), hooksPath ? 3 : 1);

        QVERIFY(writeFile(QDir(hooks).filePath(QStringLiteral("pre-commit")), own + line.toUtf8() + '\n'));
        QVERIFY(!tool(strings({"git-setup"})).out.contains("pre-commit is your own hook"));
        const ToolRun remove = tool(strings({"git-setup", "--remove"}));
        QCOMPARE(remove.status, 0);
        QVERIFY2(remove.out.contains("take this line out of it"), remove.out);
        QCOMPARE(fileContent(QDir(hooks).filePath(QStringLiteral("pre-commit"))), own + line.toUtf8() + '\n');
        QVERIFY(!QFile::exists(inRepo(QStringLiteral(".git/hooks/pre-applypatch"))));
    }

    // The hooks run the tool by its absolute path, and let every commit
    // through once it is gone, as git's own merge takes over from a driver
    // that is gone.
    void hooksOfAToolThatIsGone()
    {
        QVERIFY(makeRepository());
        const QString copy = m_dir->filePath(QStringLiteral("tessellon map copy"));
        QVERIFY(QFile::copy(QStringLiteral(TESSELLON_MAP_PROGRAM), copy));
        QCOMPARE(tool(strings({"git-setup"}), copy).status, 0);
        QVERIFY(fileContent(inRepo(QStringLiteral(".git/hooks/pre-commit")))
                    .contains("'" + copy.toUtf8() + "' guard pre-commit \"$@\""));
        QVERIFY(QFile::remove(copy));
        QVERIFY(commitMap(m_island, QStringLiteral("The island")));
    }
};

QTEST_GUILESS_MAIN(tst_GitGuard)
#include "tst_gitguard.moc"
