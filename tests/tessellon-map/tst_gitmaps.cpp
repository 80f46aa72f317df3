// Maps in a real git repository set up by tessellon-map git-setup: merges of
// branches by cell, conflicts that git marks unmerged, criss-cross merges,
// git log -p over any history, and CR LF kept whatever the attributes say.
// Each test has a repository of its own, and git sees none of the machine's
// configuration.

#include "maprepository.h"
#include "outlinedcells.h"

#include "map/mapsize.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QImage>
#include <QStandardPaths>

class tst_GitMaps : public QObject, public MapRepository
{
    Q_OBJECT

private slots:
    // The map is read before git is looked for, so an unreadable map fails the run even on a
    // machine without git. QSKIP in this slot skips the whole class, not just one test.
    void initTestCase()
    {
        QVERIFY(readIsland());
        if (QStandardPaths::findExecutable(QStringLiteral("git")).isEmpty())
            QSKIP("git is not installed");
    }

    // A repository of its own for each test.
    void init() { QVERIFY(makeRepository()); }

    // The first three columns are lists of cell edits, each applied to the unedited island, so
    // "merged" states the whole expected result rather than a step from either side. An empty
    // "conflict" means the merge must be clean.
    void mergeBranches_data()
    {
        QTest::addColumn<Edits>("ours");
        QTest::addColumn<Edits>("theirs");
        QTest::addColumn<Edits>("merged");
        QTest::addColumn<QString>("conflict");
        // Cell 40 is "1:1:1", sand; cells 0 and 1 water.
        QTest::newRow("far cells") << Edits{{0, "0:1:2"}} << Edits{{287, "1:1:1"}} << Edits{{0, "0:1:2"}, {287, "1:1:1"}}
                                   << QString();
        QTest::newRow("neighbouring lines") << Edits{{0, "0:1:2"}} << Edits{{1, "2:0:1,MSG=\xe9t\xe9"}}
                                            << Edits{{0, "0:1:2"}, {1, "2:0:1,MSG=\xe9t\xe9"}} << QString();
        // From the base 1:1:1, ours changes only the tile to 0, while theirs changes the walkable
        // flag to 0 and adds an event. No field is changed by both, so the result takes the tile
        // from ours and the rest from theirs.
        QTest::newRow("one cell, two fields") << Edits{{40, "0:1:1"}} << Edits{{40, "1:0:1,DAMAGE=4"}}
                                              << Edits{{40, "0:0:1,DAMAGE=4"}} << QString();
        // Both sides change the tile of cell 40 from 1, to 0 and to 3. The result keeps ours
        // there, and ours' change to cell 2 is kept as well, so the merged map equals ours in
        // full.
        QTest::newRow("one field") << Edits{{40, "0:1:1"}, {2, "2:1:1"}} << Edits{{40, "3:1:1"}}
                                   << Edits{{40, "0:1:1"}, {2, "2:1:1"}}
                                   << "island.cms:42: conflict in cell 40 (column 4, row 2, line 42): tile: base sand, "
                                      "ours grass, theirs water";
    }

    // The branch "theirs" starts from the committed island and gets one commit; main then gets
    // another, so the histories diverge and git has to call the merge driver instead of
    // fast-forwarding. Both commits are built from m_island, which makes it the merge base.
    void mergeBranches()
    {
        QFETCH(Edits, ours);
        QFETCH(Edits, theirs);
        QFETCH(Edits, merged);
        QFETCH(QString, conflict);
        QVERIFY(setUpWithTheIsland());
        QVERIFY(checkout(QStringLiteral("theirs"), true));
        QVERIFY(commitMap(edited(m_island, theirs), QStringLiteral("Theirs")));
        QVERIFY(checkout(QStringLiteral("main")));
        QVERIFY(commitMap(edited(m_island, ours), QStringLiteral("Ours")));

        const ToolRun result = merge(QStringLiteral("theirs"));
        // Compared before the status is looked at, since the file must be right after a clean
        // merge and after a conflict alike.
        QCOMPARE(fileContent(inRepo(QStringLiteral("island.cms"))), edited(m_island, merged));
        const QByteArray status = git({QStringLiteral("status"), QStringLiteral("--porcelain")}).out;
        // A clean merge is committed by git itself, so nothing may be left in the status, neither
        // staged nor untracked.
        if (conflict.isEmpty()) {
            QCOMPARE(result.status, 0);
            QCOMPARE(status, QByteArray());
            return;
        }
        QCOMPARE(result.status, 1);
        // UU is git's code for a file modified on both sides and still unmerged. It shows that the
        // driver's exit status reached git and that the conflict cannot be committed unnoticed.
        QCOMPARE(status, QByteArray("UU island.cms\n"));
        QVERIFY2(result.err.contains(conflict), qPrintable(result.err));
        // The driver writes no conflict markers, it keeps ours for the cell in conflict. The
        // unmerged file is therefore still a map that the tool can read and check.
        QCOMPARE(tool({QStringLiteral("check"), QStringLiteral("island.cms")}).status, 0);
    }

    // Only .gitattributes is committed before the branches part, so the common ancestor has no
    // island.cms and the driver gets no base map. Fields that agree on both sides, here 1:1:1,
    // must not conflict just because the base lacks them; only the differing events do.
    void addedOnBothSides()
    {
        QCOMPARE(tool({QStringLiteral("git-setup")}).status, 0);
        QVERIFY(gitOk({QStringLiteral("add"), QStringLiteral(".gitattributes")}));
        QVERIFY(gitOk({QStringLiteral("commit"), QStringLiteral("-qm"), QStringLiteral("Attributes")}));
        QVERIFY(checkout(QStringLiteral("theirs"), true));
        QVERIFY(commitMap(edited(m_island, {{40, "1:1:1,MSG=b"}}), QStringLiteral("Theirs")));
        QVERIFY(checkout(QStringLiteral("main")));
        QVERIFY(commitMap(edited(m_island, {{40, "1:1:1,MSG=a"}}), QStringLiteral("Ours")));
        const ToolRun result = merge(QStringLiteral("theirs"));
        QCOMPARE(result.status, 1);
        QVERIFY2(result.err.contains(QStringLiteral("island.cms:42: conflict in cell 40 (column 4, row 2, line 42): "
                                                    "event: base (none), ours \"MSG=a\", theirs \"MSG=b\"")),
                 qPrintable(result.err));
        // AA is git's code for a file added on both sides, unlike the UU of a file that existed in
        // the base.
        QCOMPARE(git({QStringLiteral("status"), QStringLiteral("--porcelain")}).out, QByteArray("AA island.cms\n"));
        QCOMPARE(fileContent(inRepo(QStringLiteral("island.cms"))), edited(m_island, {{40, "1:1:1,MSG=a"}}));
    }

    // Both branches merge each other, so the last merge has two bases, which
    // git merges first with the same driver.
    void crissCross_data()
    {
        QTest::addColumn<QByteArray>("a1");
        QTest::addColumn<QByteArray>("b1");
        QTest::addColumn<bool>("conflict");
        // The sides change different fields of cell 40, the flag to 0 and the layer to 4, so every
        // merge on the way is clean and the cell ends as 1:0:4.
        QTest::newRow("clean") << QByteArray("1:0:1") << QByteArray("1:1:4") << false;
        QTest::newRow("each side settled its own way") << QByteArray("0:1:1") << QByteArray("3:1:1") << true;
    }

    // After a1 on main and b1 on b, main merges b and b merges a1, which leaves a1 and b1 as two
    // merge bases, neither an ancestor of the other. One more commit on each branch, a3 and b3,
    // touches a far cell, so the final merge also has clean changes to carry over beside cell 40.
    void crissCross()
    {
        QFETCH(QByteArray, a1);
        QFETCH(QByteArray, b1);
        QFETCH(bool, conflict);
        QVERIFY(setUpWithTheIsland());
        QVERIFY(checkout(QStringLiteral("b"), true));
        QVERIFY(commitMap(edited(m_island, {{40, b1}}), QStringLiteral("b1")));
        QVERIFY(checkout(QStringLiteral("main")));
        QVERIFY(commitMap(edited(m_island, {{40, a1}}), QStringLiteral("a1")));
        // Marks main's first commit before main moves on. Merging main itself into b later would
        // bring in a2, which already contains b1, and b would fast-forward instead of forming the
        // criss-cross.
        QVERIFY(gitOk({QStringLiteral("branch"), QStringLiteral("a1")}));
        // Each side merges the other's first commit, settling any conflict with
        // its own knowingly: the check would refuse the map as the driver left it.
        QCOMPARE(merge(QStringLiteral("b")).status, conflict ? 1 : 0);
        // A merge in conflict stops without a commit. The option -a stages the file as the driver
        // left it, with this side's own tile, and that settles the conflict; a clean merge has
        // been committed already and needs nothing here.
        if (conflict)
            QVERIFY(gitOk({QStringLiteral("commit"), QStringLiteral("--no-verify"), QStringLiteral("-qam"),
                           QStringLiteral("a2")}));
        QVERIFY(checkout(QStringLiteral("b")));
        QCOMPARE(git({QStringLiteral("merge"), QStringLiteral("--no-edit"), QStringLiteral("a1")}).status,
                 conflict ? 1 : 0);
        if (conflict)
            QVERIFY(gitOk({QStringLiteral("commit"), QStringLiteral("--no-verify"), QStringLiteral("-qam"),
                           QStringLiteral("b2")}));
        // Built from the file on disk and not from m_island, because cell 40 must keep what the
        // previous merge left there. Starting from m_island would put sand back and undo the
        // settlement.
        QVERIFY(commitMap(edited(fileContent(inRepo(QStringLiteral("island.cms"))), {{287, "0:1:1"}}),
                          QStringLiteral("b3")));
        QVERIFY(checkout(QStringLiteral("main")));
        QVERIFY(commitMap(edited(fileContent(inRepo(QStringLiteral("island.cms"))), {{0, "0:1:1"}}),
                          QStringLiteral("a3")));

        // git first merges the two bases into one. git-setup sets merge.tessellon.recursive to
        // binary, and for such an inner merge git's binary driver yields the version of the older
        // common ancestor, so cell 40 has sand as its base. Were grass or water the base, one side
        // would seem unchanged and the other would win without a conflict.
        const ToolRun result = merge(QStringLiteral("b"));
        QCOMPARE(cellLine(0), QByteArray("0:1:1"));
        QCOMPARE(cellLine(287), QByteArray("0:1:1"));
        if (!conflict) {
            QCOMPARE(result.status, 0);
            QCOMPARE(cellLine(40), QByteArray("1:0:4"));
            return;
        }
        // Settled both ways on the two sides: still a conflict, not one side winning.
        QCOMPARE(result.status, 1);
        QCOMPARE(git({QStringLiteral("status"), QStringLiteral("--porcelain")}).out, QByteArray("UU island.cms\n"));
        QVERIFY2(result.err.contains(QStringLiteral("conflict in cell 40 (column 4, row 2, line 42): tile: base sand, "
                                                    "ours grass, theirs water")),
                 qPrintable(result.err));
        QCOMPARE(cellLine(40), QByteArray("0:1:1"));
    }

    // A commit of a map with conflict markers must not hide the history behind it.
    void logShowsEveryCommitAndNamesCells()
    {
        // Commits three states: the island, a file with markers in cells 40 to 42, and a readable
        // map again. git log -p converts each version through the tool, and git gives up the log
        // when a textconv command fails, so the tool must succeed even on a file it cannot read as
        // a map.
        QVERIFY(setUpWithTheIsland());
        QVERIFY(commitMap(edited(m_island, {{40, "<<<<<<< HEAD"}, {41, "======="}, {42, ">>>>>>> b"}}),
                          QStringLiteral("Conflicted")));
        QVERIFY(commitMap(edited(m_island, {{40, "2:1:1"}}), QStringLiteral("Snow at column 4")));
        const ToolRun log = git({QStringLiteral("log"), QStringLiteral("-p")});
        QCOMPARE(log.status, 0);
        for (const char *subject : {"The island", "Conflicted", "Snow at column 4"})
            QVERIFY2(log.out.contains(subject), subject);
        QVERIFY(log.out.contains("+(not a readable map) line 42: The file holds git conflict markers at line 42."));
        QVERIFY(log.out.contains("+cell 40 (column 4, row 2, line 42): snow and ice, walkable 1, layer 1\n"));
        // HEAD~2 is the island, so the comparison steps over the conflicted commit and sees two
        // readable maps. Word diff splits at white space, which is why the comma belongs to the
        // words removed and added.
        const ToolRun words = git({QStringLiteral("diff"), QStringLiteral("--word-diff"), QStringLiteral("HEAD~2"),
                                   QStringLiteral("HEAD")});
        QCOMPARE(words.status, 0);
        QVERIFY2(words.out.contains("cell 40 (column 4, row 2, line 42): [-sand,-]{+snow and ice,+} walkable 1, layer 1"),
                 words.out);
    }

    // A change to a file named .cms that textconv does not show line by
    // line, past the map's bound or binary, still shows in git log -p, by
    // its length and SHA-256, and none of its raw bytes reach the log.
    void logShowsChangesToFilesThatAreNoMaps_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<QByteArray>("line"); // the reason and the kind, before the length
        // The event text alone is as long as the bound, so the file passes it whatever the rest of
        // the map measures.
        QByteArray large = edited(m_island, {{0, "3:0:1,MSG=" + QByteArray(LargestMapFile, 'a')}});
        QByteArray larger = large;
        // One byte inside the long run of a's changes, so both files have the same length and only
        // the SHA-256 can tell them apart.
        larger[larger.size() / 2] = 'b';
        QTest::newRow("past the bound")
            << large << larger
            << QByteArray("(not a readable map) The file is longer than 8 MiB, far more than a map holds. A file");
        QByteArray binary(70000, '\0');
        binary.replace(0, 12, "\x89PNG\r\nRAWBYTES");
        QByteArray changed = binary;
        // A change deep inside the file, again without a change of length, so the two versions
        // differ in the log by their hash alone.
        changed[40000] = '\x01';
        QTest::newRow("binary") << binary << changed
                                << QByteArray("(not a readable map) line 2: the line has fewer than the three fields tile "
                                              "type:walkable flag:layer. A binary file");
    }

    void logShowsChangesToFilesThatAreNoMaps()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QFETCH(QByteArray, line);
        QVERIFY(setUpWithTheIsland());
        QVERIFY(commitMap(before, QStringLiteral("Before")));
        QVERIFY(commitMap(after, QStringLiteral("After")));
        const ToolRun log = git({QStringLiteral("log"), QStringLiteral("-p"), QStringLiteral("-1")});
        QCOMPARE(log.status, 0);
        // Builds the one line that stands for a whole file: the row's reason and kind, then the
        // length and hash computed here from the content, independently of the tool.
        const auto fingerprinted = [&](const QByteArray &content) {
            return line + " of " + QByteArray::number(content.size()) + " bytes, SHA-256 "
                   + QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex() + ".\n";
        };
        // The removed line must be followed directly by the added one, so each version is shown as
        // exactly one line in the diff.
        QVERIFY2(log.out.contains("\n-" + fingerprinted(before) + "+" + fingerprinted(after)), log.out);
        QVERIFY(!log.out.contains('\0'));
        QVERIFY(!log.out.contains("RAWBYTES"));
        // The contents run from about 70 thousand bytes to over 8 MiB, so a log this short cannot
        // hold them, even in part beyond a few lines.
        QVERIFY2(log.out.size() < 2000, log.out.left(2000));
    }

    // A hunk header names the map by its name line, not the cell before the
    // hunk, in git log -p as in git diff; git blame names each line's cell.
    // --remove takes the header's pattern out with the rest.
    void hunkHeadersNameTheMap()
    {
        QVERIFY(setUpWithTheIsland());
        QVERIFY(commitMap(edited(m_island, {{40, "2:1:1"}, {200, "1:0:1"}}), QStringLiteral("Snow and sand")));
        const ToolRun log = git({QStringLiteral("log"), QStringLiteral("-p"), QStringLiteral("-1")});
        QCOMPARE(log.status, 0);
        QVERIFY2(log.out.contains("\n@@ -39,7 +39,7 @@ name: \"Island\"\n cell 37 (column 1, row 2, line 39): "), log.out);
        QVERIFY2(log.out.contains("\n@@ -199,7 +199,7 @@ name: \"Island\"\n"), log.out);
        // The options -s and -l leave out author and date and print the full hash, so the output
        // can be compared exactly with what rev-parse gives for HEAD.
        const ToolRun blame = git({QStringLiteral("blame"), QStringLiteral("-s"), QStringLiteral("-l"), QStringLiteral("-L"),
                                   QStringLiteral("42,42"), QStringLiteral("island.cms")});
        QCOMPARE(blame.status, 0);
        const QByteArray head = git({QStringLiteral("rev-parse"), QStringLiteral("HEAD")}).out.trimmed();
        QCOMPARE(blame.out, head + " 42) cell 40 (column 4, row 2, line 42): snow and ice, walkable 1, layer 1\n");

        QCOMPARE(tool({QStringLiteral("git-setup"), QStringLiteral("--remove")}).status, 0);
        QCOMPARE(git({QStringLiteral("config"), QStringLiteral("--get-regexp"), QStringLiteral("tessellon")}).out,
                 QByteArray());
    }

    // -text keeps CR LF over a text=auto before it; a rule nearer to a map is named.
    void attributesKeepLineEnds()
    {
        // Within one attributes file the later matching line wins, so the tool's rule has to come
        // after this one. An attributes file in a folder nearer to the map wins over both, which
        // is what sub/.gitattributes is for.
        QVERIFY(writeFile(inRepo(QStringLiteral(".gitattributes")), "* text=auto eol=lf\n"));
        QVERIFY(QDir(repo()).mkpath(QStringLiteral("sub")));
        QVERIFY(writeFile(inRepo(QStringLiteral("sub/.gitattributes")), "*.cms text eol=lf\n"));
        QVERIFY(writeFile(inRepo(QStringLiteral("sub/cave.cms")), m_island));
        const ToolRun setup = tool({QStringLiteral("git-setup")});
        // Status 1 reports the map whose attributes are still overridden, but the set-up is done
        // all the same: the line is in .gitattributes, and island.cms, which the nearer rule does
        // not cover, is not named.
        QCOMPARE(setup.status, 1);
        QVERIFY2(setup.err.contains(QStringLiteral("sub/cave.cms: gets text: set")), qPrintable(setup.err));
        QVERIFY(!setup.err.contains(QStringLiteral("island.cms")));
        QCOMPARE(fileContent(inRepo(QStringLiteral(".gitattributes"))),
                 QByteArray("* text=auto eol=lf\n*.cms -text diff=tessellon merge=tessellon\n"));
        QVERIFY(commitMap(m_island, QStringLiteral("The island")));
        // git has to write the file anew for its conversion on checkout to show. The blob is
        // compared too, since a conversion on the way in would change what is stored.
        QVERIFY(QFile::remove(inRepo(QStringLiteral("island.cms"))));
        QVERIFY(gitOk({QStringLiteral("checkout"), QStringLiteral("--"), QStringLiteral("island.cms")}));
        QCOMPARE(fileContent(inRepo(QStringLiteral("island.cms"))), m_island);
        QCOMPARE(git({QStringLiteral("cat-file"), QStringLiteral("blob"), QStringLiteral("HEAD:island.cms")}).out,
                 m_island);
    }

    // Twice changes nothing; --remove takes out its own lines and no other.
    void setUpTwiceAndRemove()
    {
        QVERIFY(writeFile(inRepo(QStringLiteral(".gitattributes")), "*.png binary\n"));
        QVERIFY(gitOk({QStringLiteral("config"), QStringLiteral("diff.tessellon.cachetextconv"), QStringLiteral("true")}));
        const ToolRun first = tool({QStringLiteral("git-setup")});
        QCOMPARE(first.status, 0);
        // Nine settings, three hooks, the attributes' line and the removed setting.
        QCOMPARE(first.out.count('\n'), 14);
        QVERIFY(first.out.contains("diff.tessellon.cachetextconv removed"));
        const ToolRun second = tool({QStringLiteral("git-setup")});
        QCOMPARE(second.status, 0);
        QCOMPARE(second.out, QByteArray());
        // The program's path is quoted because git hands the command to a shell. git fills in %O,
        // %A and %B with files holding the ancestor, ours and theirs, %L with the marker size and
        // %P with the path in the repository.
        const QByteArray driver = git({QStringLiteral("config"), QStringLiteral("merge.tessellon.driver")}).out;
        QCOMPARE(driver, "'" + QByteArray(TESSELLON_MAP_PROGRAM) + "' merge-driver %O %A %B %L %P\n");
        QCOMPARE(git({QStringLiteral("config"), QStringLiteral("merge.tessellon.recursive")}).out, QByteArray("binary\n"));
        // The merge window, beside the tool, and diff naming each map for difftool.
        const QString folder = QFileInfo(QStringLiteral(TESSELLON_MAP_PROGRAM)).path();
        QCOMPARE(git(strings({"config", "mergetool.tessellon.cmd"})).out,
                 "'" + folder.toUtf8() + "/tessellon' --merge \"$BASE\" \"$LOCAL\" \"$REMOTE\" \"$MERGED\"\n");
        // With this setting git mergetool takes the window's exit status as its word on whether
        // the file is settled.
        QCOMPARE(git(strings({"config", "mergetool.tessellon.trustExitCode"})).out, QByteArray("true\n"));
        // Otherwise git could hand over versions in which it has already resolved parts by lines;
        // the window needs each side as it was committed.
        QCOMPARE(git(strings({"config", "mergetool.tessellon.hideResolved"})).out, QByteArray("false\n"));
        // Registering the tool must not make it the default for other files, so neither merge.tool
        // nor diff.tool may be set. That is why git is given -t tessellon.
        QCOMPARE(git(strings({"config", "--get-regexp", "^(merge|diff)\\.tool$"})).out, QByteArray());
        QVERIFY(QFile::exists(inRepo(QStringLiteral(".git/hooks/pre-commit"))));

        // Changes one of the tool's settings by hand. --remove then leaves it in place, as its
        // value is no longer the one git-setup wrote, while every other tessellon setting goes.
        QVERIFY(gitOk({QStringLiteral("config"), QStringLiteral("diff.tessellon.xfuncname"), QStringLiteral("^name")}));
        QCOMPARE(tool({QStringLiteral("git-setup"), QStringLiteral("--remove")}).status, 0);
        QCOMPARE(fileContent(inRepo(QStringLiteral(".gitattributes"))), QByteArray("*.png binary\n"));
        QCOMPARE(git({QStringLiteral("config"), QStringLiteral("--get-regexp"), QStringLiteral("tessellon")}).out,
                 QByteArray("diff.tessellon.xfuncname ^name\n"));
        QVERIFY(!QFile::exists(inRepo(QStringLiteral(".git/hooks/pre-commit"))));

        const ToolRun global = tool({QStringLiteral("git-setup"), QStringLiteral("--global")});
        QCOMPARE(global.status, 0);
        // No hook for every repository: each needs git-setup for the check.
        QVERIFY2(global.out.contains("Each repository still needs tessellon-map git-setup run in it"), global.out);
        QVERIFY(!QFile::exists(inRepo(QStringLiteral(".git/hooks/pre-commit"))));
        // Reads the global scope only, so a setting of the repository could not make this pass.
        QCOMPARE(RunProgram(QStringLiteral("git"), {QStringLiteral("config"), QStringLiteral("--global"),
                                                    QStringLiteral("merge.tessellon.recursive")},
                            repo(), m_environment)
                     .out,
                 QByteArray("binary\n"));
    }

    // git difftool with git-setup's tool names the map in every line, not
    // git's temporary files.
    void difftoolNamesTheMap()
    {
        QVERIFY(setUpWithTheIsland());
        // The edit is left uncommitted, so difftool compares the staged island with the file in
        // the working tree. The option -y keeps git from asking before it starts the tool, which
        // would wait for an answer in a test.
        QVERIFY(writeFile(inRepo(QStringLiteral("island.cms")), edited(m_island, {{40, "0:1:1"}})));
        const ToolRun difftool = git(strings({"difftool", "-y", "-t", "tessellon", "--", "*.cms"}));
        QCOMPARE(difftool.status, 0);
        // The output is compared as bytes, so the arrow must come out in the same encoding as in
        // this source file.
        QCOMPARE(difftool.out, QByteArray("island.cms: cell 40 (column 4, row 2, line 42): tile sand → grass\n"
                                          "island.cms: 1 cell changed.\n"));
    }

    // The merge by hand and as the driver, outside git: statuses, and what is written.
    void mergeCommandStatuses_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("cell40"); // of the output, or empty when ours must stay as it was
        QTest::addColumn<QString>("lastError");
        const QString base = QStringLiteral("base.cms"), ours = QStringLiteral("ours.cms"),
                      theirs = QStringLiteral("theirs.cms"), out = QStringLiteral("out.cms"),
                      o = QStringLiteral("-o"), merge = QStringLiteral("merge"), driver = QStringLiteral("merge-driver");
        QTest::newRow("merge: conflict") << QStringList{merge, base, ours, theirs, o, out} << 1 << QByteArray("0:1:1")
                                         << "out.cms: 1 conflict; the file keeps ours for them.";
        QTest::newRow("merge: take theirs")
            << QStringList{merge, base, ours, theirs, o, out, QStringLiteral("--take"), QStringLiteral("theirs")} << 0
            << QByteArray("3:1:1") << "out.cms: 1 conflict settled with theirs.";
        // An empty base with the same map on both sides: nothing differs, so nothing conflicts and
        // no message is expected.
        QTest::newRow("merge: no base") << QStringList{merge, QStringLiteral("/dev/null"), ours, ours, o, out} << 0
                                        << QByteArray("0:1:1") << "";
        QTest::newRow("merge: conflicted input")
            << QStringList{merge, base, ours, QStringLiteral("conflicted.cms"), o, out} << 2 << QByteArray()
            << "out.cms: not merged; out.cms is left as it was.";
        // The arguments stand in the order of the configured command: base, ours, theirs, marker
        // size and path. The messages name the last of these, since the file the driver is given
        // to write is not the one the user knows.
        QTest::newRow("driver: conflict") << QStringList{driver, base, out, theirs, QStringLiteral("7"),
                                                         QStringLiteral("maps/island.cms")}
                                          << 1 << QByteArray("0:1:1")
                                          << "maps/island.cms: tessellon-map conflicts maps/island.cms lists them "
                                             "again; git mergetool -t tessellon -- maps/island.cms settles them in the "
                                             "merge window.";
        // Theirs equals the base, so ours stands unchanged. The row also leaves out the marker
        // size and the path, which the driver must do without.
        QTest::newRow("driver: clean") << QStringList{driver, base, out, base} << 0 << QByteArray("0:1:1") << "";
        QTest::newRow("driver: unreadable base")
            << QStringList{driver, QStringLiteral("conflicted.cms"), out, theirs, QStringLiteral("7"),
                           QStringLiteral("maps/island.cms")}
            << 1 << QByteArray() << "maps/island.cms: not merged; the file keeps ours as it was.";
    }

    // All the input files are written for every row, whether it uses them or not, so a row needs
    // only its arguments and what it expects.
    void mergeCommandStatuses()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QByteArray, cell40);
        QFETCH(QString, lastError);
        QVERIFY(writeFile(inRepo(QStringLiteral("base.cms")), m_island));
        QVERIFY(writeFile(inRepo(QStringLiteral("ours.cms")), edited(m_island, {{40, "0:1:1"}})));
        QVERIFY(writeFile(inRepo(QStringLiteral("theirs.cms")), edited(m_island, {{40, "3:1:1"}})));
        QVERIFY(writeFile(inRepo(QStringLiteral("conflicted.cms")), edited(m_island, {{40, "<<<<<<< HEAD"}})));
        // The driver's ours is the output; a plain merge must not touch out.cms on failure.
        QVERIFY(writeFile(inRepo(QStringLiteral("out.cms")), edited(m_island, {{40, "0:1:1"}})));
        const QByteArray before = fileContent(inRepo(QStringLiteral("out.cms")));
        const ToolRun result = tool(arguments);
        QCOMPARE(result.status, status);
        const QStringList errors = result.err.split(u'\n', Qt::SkipEmptyParts);
        // With no messages the index is -1, for which value() returns an empty string instead of
        // failing as at() would. That matches the rows that expect "".
        QCOMPARE(errors.value(errors.size() - 1), lastError);
        const QByteArray after = fileContent(inRepo(QStringLiteral("out.cms")));
        if (cell40.isEmpty())
            QCOMPARE(after, before);
        else
            QCOMPARE(after, edited(m_island, {{40, cell40}}));
    }

    // --take by cell, field and name: cell 0's layer, cell 40's tile and the
    // name conflict; each take settles what it names and no other.
    void mergeTakesByCell_data()
    {
        QTest::addColumn<QStringList>("takes");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("cell0");
        QTest::addColumn<QByteArray>("cell40");
        QTest::addColumn<QString>("lastError");
        // A cell can be given as column,row: 4,2 is 2 * 18 + 4, cell 40. It can also be given by
        // its number, as the next row does.
        QTest::newRow("one cell ours, another theirs, the name base")
            << strings({"--take", "0,0=ours", "--take", "4,2=theirs", "--take", "name=base"}) << 0 << QByteArray("Island")
            << QByteArray("3:0:2") << QByteArray("3:1:1") << "out.cms: 3 conflicts settled.";
        QTest::newRow("one field by the cell's number")
            << strings({"--take", "40.tile=base"}) << 1 << QByteArray("Isle") << QByteArray("3:0:2")
            << QByteArray("1:1:1") << "out.cms: 3 conflicts, 2 left unsettled; the file keeps ours for them.";
        // A take without a place applies to every conflict that has no take of its own. Cell 0
        // keeps ours, layer 2, while cell 40 and the name go to theirs.
        QTest::newRow("the rest one way")
            << strings({"--take", "theirs", "--take", "0.layer=ours"}) << 0 << QByteArray("Atoll") << QByteArray("3:0:2")
            << QByteArray("3:1:1") << "out.cms: 3 conflicts settled.";
        // Cell 5 has no conflict, and the one in cell 40 is in its tile, not its layer. Such takes
        // settle nothing, so all three conflicts keep ours.
        QTest::newRow("a take that names no conflict")
            << strings({"--take", "5=theirs", "--take", "40.layer=theirs"}) << 1 << QByteArray("Isle")
            << QByteArray("3:0:2") << QByteArray("0:1:1") << "out.cms: 3 conflicts, 3 left unsettled; the file keeps ours for them.";
    }

    void mergeTakesByCell()
    {
        QFETCH(QStringList, takes);
        QFETCH(int, status);
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, cell0);
        QFETCH(QByteArray, cell40);
        QFETCH(QString, lastError);
        // Takes the map by value, so the caller's copy stays as it is. It replaces every "Island"
        // in the file, which suits only a map that has the word in its name and nowhere else.
        const auto named = [](QByteArray map, const QByteArray &name) { return map.replace("Island", name); };
        QVERIFY(writeFile(inRepo(QStringLiteral("base.cms")), m_island));
        QVERIFY(writeFile(inRepo(QStringLiteral("ours.cms")), named(edited(m_island, {{0, "3:0:2"}, {40, "0:1:1"}}), "Isle")));
        QVERIFY(writeFile(inRepo(QStringLiteral("theirs.cms")),
                          named(edited(m_island, {{0, "3:0:3"}, {40, "3:1:1"}}), "Atoll")));
        const ToolRun result = tool(strings({"merge", "base.cms", "ours.cms", "theirs.cms", "-o", "out.cms"}) + takes);
        QCOMPARE(result.status, status);
        const QStringList errors = result.err.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(errors.value(errors.size() - 1), lastError);
        QCOMPARE(fileContent(inRepo(QStringLiteral("out.cms"))),
                 named(edited(m_island, {{0, cell0}, {40, cell40}}), name));
        // The warning must appear when the idle take was given and must be absent in the other
        // rows.
        QCOMPARE(result.err.contains(QStringLiteral("out.cms: --take 5=theirs names no conflict")),
                 takes.contains(QStringLiteral("5=theirs")));
    }

    // Two sides within the bound whose merge is not: nothing is written, ours
    // (or the output) stays as it was, and the reason is told, not a
    // conflict for every cell.
    void mergedMapPastTheBound_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("errors");
        const QString base = QStringLiteral("base.cms"), ours = QStringLiteral("ours.cms"),
                      theirs = QStringLiteral("theirs.cms");
        // The wording is shared by both rows; what differs is the name before it, the path in the
        // repository for the driver and the output file for a merge by hand.
        const QString tooLong = QStringLiteral(": the merged map would be longer than 8 MiB, far more than a map holds.");
        QTest::newRow("driver")
            << QStringList{QStringLiteral("merge-driver"), base, ours, theirs, QStringLiteral("7"),
                           QStringLiteral("maps/island.cms")}
            << 1
            << QStringList{QStringLiteral("maps/island.cms") + tooLong,
                           QStringLiteral("maps/island.cms: not merged; the file keeps ours as it was.")};
        // The output is also the input ours, the case in which writing before the length is known
        // would destroy the user's map.
        QTest::newRow("merge") << QStringList{QStringLiteral("merge"), base, ours, theirs, QStringLiteral("-o"), ours}
                               << 2
                               << QStringList{ours + tooLong, QStringLiteral("ours.cms: not merged; ours.cms is left as it was.")};
    }

    void mergedMapPastTheBound()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QStringList, errors);
        // Each side adds 5 MiB of event text to a different cell, 0 and 1. Each file stays under 8
        // MiB, but the clean merge of the two would hold over 10 MiB.
        const QByteArray half(5 * 1024 * 1024, 'a');
        const QByteArray ours = edited(m_island, {{0, "0:1:1,MSG=" + half}});
        // Guards the premise: were ours too long by itself, the tool would refuse the input and
        // the length of the merged map would not be tested.
        QVERIFY(ours.size() < LargestMapFile);
        QVERIFY(writeFile(inRepo(QStringLiteral("base.cms")), m_island));
        QVERIFY(writeFile(inRepo(QStringLiteral("ours.cms")), ours));
        QVERIFY(writeFile(inRepo(QStringLiteral("theirs.cms")), edited(m_island, {{1, "0:1:1,MSG=" + half}})));
        const ToolRun result = tool(arguments);
        QCOMPARE(result.status, status);
        QCOMPARE(result.err.split(u'\n', Qt::SkipEmptyParts), errors);
        QCOMPARE(fileContent(inRepo(QStringLiteral("ours.cms"))), ours);
    }

    // merge --png draws base, ours, theirs and the result, with the
    // conflicting cells outlined on each and no other cell: cell 40 conflicts,
    // cell 0 changed on one side only merges cleanly.
    void mergePictureOutlinesTheConflicts()
    {
        QVERIFY(writeFile(inRepo(QStringLiteral("base.cms")), m_island));
        QVERIFY(writeFile(inRepo(QStringLiteral("ours.cms")), edited(m_island, {{0, "2:1:1"}, {40, "0:1:1"}})));
        QVERIFY(writeFile(inRepo(QStringLiteral("theirs.cms")), edited(m_island, {{40, "3:1:1"}, {287, "1:0:1"}})));
        const ToolRun result = tool({QStringLiteral("merge"), QStringLiteral("base.cms"), QStringLiteral("ours.cms"),
                                     QStringLiteral("theirs.cms"), QStringLiteral("-o"), QStringLiteral("out.cms"),
                                     QStringLiteral("--png"), QStringLiteral("conflict.png")});
        QCOMPARE(result.status, 1);
        const QImage image(inRepo(QStringLiteral("conflict.png")));
        QVERIFY(!image.isNull());
        for (int panel = 0; panel < 4; ++panel) {
            QCOMPARE(OutlinedCells(image, panel), QList<qint16>{40});
            // The outline may only frame a cell. Were it to fill one, the tile that the picture is
            // meant to show would be hidden.
            QCOMPARE(CellsFilledWithOutline(image, panel), QList<qint16>());
        }
    }

    // A driver git cannot start leaves git's own conflict, and ours untouched.
    void movedToolLeavesOursAsItWas()
    {
        // Runs git-setup from a copy of the program, so the configured commands point to the copy
        // and not to the built tool. The spaces in its name also put the quoting of the path to
        // use.
        const QString copy = m_dir->filePath(QStringLiteral("tessellon map copy"));
        QVERIFY(QFile::copy(QStringLiteral(TESSELLON_MAP_PROGRAM), copy));
        QCOMPARE(tool({QStringLiteral("git-setup")}, copy).status, 0);
        QVERIFY(commitMap(m_island, QStringLiteral("The island")));
        QVERIFY(checkout(QStringLiteral("theirs"), true));
        QVERIFY(commitMap(edited(m_island, {{40, "3:1:1"}}), QStringLiteral("Theirs")));
        QVERIFY(checkout(QStringLiteral("main")));
        // The sides change different cells, 0 and 40, which the driver would merge cleanly. The
        // conflict expected below therefore comes from the driver being gone and not from the
        // maps.
        const QByteArray ours = edited(m_island, {{0, "0:1:1"}});
        QVERIFY(commitMap(ours, QStringLiteral("Ours")));
        // The copy goes only after the last commit, so the merge is the first step run without it.
        // The shell reports a command it cannot find with status 127, which git counts as a
        // conflict, and ours stays in the working tree.
        QVERIFY(QFile::remove(copy));
        const ToolRun result = merge(QStringLiteral("theirs"));
        QCOMPARE(result.status, 1);
        QCOMPARE(git({QStringLiteral("status"), QStringLiteral("--porcelain")}).out, QByteArray("UU island.cms\n"));
        QCOMPARE(fileContent(inRepo(QStringLiteral("island.cms"))), ours);
    }
};

// A main function with QCoreApplication only, so the tests need no display; reading the picture
// into a QImage does not need one either.
QTEST_GUILESS_MAIN(tst_GitMaps)
#include "tst_gitmaps.moc"
