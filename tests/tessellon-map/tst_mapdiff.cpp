// diff and textconv: cells named by number, column, row and line, fields in
// words, and the statuses that git difftool and git log -p rely on.

#include "maptestsupport.h"
#include "outlinedcells.h"
#include "toolrun.h"

#include "map/mapsize.h"
#include "map/tilenames.h"
#include "mapversions/cellnames.h"
#include "mapversions/mapdiff.h"
#include "mapversions/textconv.h"

#include <QCryptographicHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// Tests the map comparison at two levels. CompareMaps, DiffWords and MapAsText are called directly
// for their exact wording, and the built program is run for its exit status, its two outputs and
// the files it reads. The input is mostly the island map with a line or two changed by islandWith,
// so the expected text names just those cells.
class tst_MapDiff : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Set by initTestCase, which runs before the tests and their _data functions; many of those
    // read the island through this path.
    QString m_island;

    QString path(const QString &name) const { return m_dir.filePath(name); }

    // The island with cell's line replaced by line.
    QByteArray islandWith(qint16 cell, const QByteArray &line) const
    {
        QList<QByteArray> lines = fileContent(m_island).split('\n');
        lines[cell + 1] = line + '\r';
        return lines.join('\n');
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_island = QFINDTESTDATA("../../packaging/screenshot/island.cms");
        // QFINDTESTDATA gives an empty path when it finds nothing. Stopping here is clearer than a
        // failure in each test that reads the island.
        QVERIFY(!m_island.isEmpty());
    }

    void namesOfCellsTilesAndTexts()
    {
        QCOMPARE(CellLabel(0), QStringLiteral("cell 0 (column 0, row 0, line 2)"));
        QCOMPARE(CellLabel(40), QStringLiteral("cell 40 (column 4, row 2, line 42)"));
        QCOMPARE(CellLabel(CellCount - 1), QStringLiteral("cell 287 (column 17, row 15, line 289)"));
        // The position in the list is the tile type for 0 to 5. Type 4 has no name and shows as
        // its number, while 5 is the empty cell.
        const QStringList tiles{QStringLiteral("grass"), QStringLiteral("sand"), QStringLiteral("snow and ice"),
                                QStringLiteral("water"), QStringLiteral("4"), QStringLiteral("empty"),
                                QStringLiteral("-3")};
        for (qint16 type : {0, 1, 2, 3, 4, 5})
            QCOMPARE(TileTypeName(type), tiles[type]);
        // A negative type cannot be a position in the list, so its text stands at the end and is
        // compared by itself.
        QCOMPARE(TileTypeName(-3), tiles[6]);
        QCOMPARE(QuotedText(QStringLiteral("MSG=a\"b\\c")), QStringLiteral("\"MSG=a\\\"b\\\\c\""));
        // Line ends and tabs get their short escapes, other control characters \x and two hex
        // digits; é and the ellipsis stay as they are. The literal is split after \x1b because the
        // compiler would read the following "e" as another hex digit.
        QCOMPARE(QuotedText(QString::fromUtf8("a\rb\nc\td\x1b" "e\u0085f\u00e9\u2026")),
                 QString::fromUtf8("\"a\\rb\\nc\\td\\x1be\\x85f\u00e9\u2026\""));
    }

    void diffWordsNameEachChangedField_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("words");
        // Cell 97 of the island is "2:0:3,DAMAGE=10".
        QTest::newRow("tile") << QByteArray("1:0:3,DAMAGE=10") << QStringLiteral("tile snow and ice → sand");
        // The expected words leave out the fields that stay the same, here the tile, the layer and
        // the event.
        QTest::newRow("walkable") << QByteArray("2:1:3,DAMAGE=10") << QStringLiteral("walkable 0 → 1");
        QTest::newRow("layer") << QByteArray("2:0:7,DAMAGE=10") << QStringLiteral("layer 3 → 7");
        QTest::newRow("event gone") << QByteArray("2:0:3") << QStringLiteral("event \"DAMAGE=10\" → none");
        // The tab is escaped in the words, as in QuotedText, so a control character in an event
        // does not reach the terminal raw.
        QTest::newRow("event with a tab") << QByteArray("2:0:3,MSG=a\tb")
                                          << QStringLiteral("event \"DAMAGE=10\" → \"MSG=a\\tb\"");
        // Several fields share one line, in the order they have in the file. The layer is still 3,
        // so it is not mentioned, and -2 shows that the walkable flag is compared as a number and
        // not as yes or no.
        QTest::newRow("all") << QByteArray("3:-2:3,WARP=1")
                             << QStringLiteral("tile snow and ice → water, walkable 0 → -2, event \"DAMAGE=10\" → \"WARP=1\"");
        // Bytes differ, the cell does not: no change.
        QTest::newRow("same fields") << QByteArray("02:0:3,DAMAGE=10") << QString();
    }

    void diffWordsNameEachChangedField()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, words);
        RawMap before, after;
        QVERIFY(RawMapFromBytes(fileContent(m_island), before).ok());
        QVERIFY(RawMapFromBytes(islandWith(97, line), after).ok());
        const MapDiff diff = CompareMaps(&before, &after);
        // A row without words expects nothing but the total. One changed cell is counted as "1
        // cell", none as "0 cells".
        const QString expected = words.isEmpty() ? QStringLiteral("0 cells changed.\n")
                                                 : QStringLiteral("cell 97 (column 7, row 5, line 99): ") + words
                                                       + QStringLiteral("\n1 cell changed.\n");
        // The whole text is compared, so a line about any other cell fails the test too.
        QCOMPARE(DiffWords(diff, &before, &after), expected);
    }

    void diffOfAMissingMapTellsEveryCell()
    {
        RawMap island;
        QVERIFY(RawMapFromBytes(fileContent(m_island), island).ok());
        // A null pointer stands for a map that does not exist on that side, as for a file that a
        // commit adds. Its values are written as "-".
        const MapDiff added = CompareMaps(nullptr, &island);
        QVERIFY(added.nameChanged);
        QCOMPARE(added.cells.size(), CellCount);
        const QStringList lines = DiffWords(added, nullptr, &island).split(u'\n');
        // The name comes first, then one line per cell in order, so cell i is at lines[i + 1].
        QCOMPARE(lines.first(), QStringLiteral("name (line 1): - → \"Island\""));
        // This cell has no event on either side, so the words end with the layer. Cell 97 has one,
        // and its line goes on with the event.
        QCOMPARE(lines[1], QStringLiteral("cell 0 (column 0, row 0, line 2): tile - → water, walkable - → 0, layer - → 1"));
        QCOMPARE(lines[98], QStringLiteral("cell 97 (column 7, row 5, line 99): tile - → snow and ice, walkable - → 0, "
                                           "layer - → 3, event - → \"DAMAGE=10\""));
        // The text ends with a line feed, so the split leaves an empty last entry and the total is
        // the one before it.
        QCOMPARE(lines.at(lines.size() - 2), QStringLiteral("288 cells changed."));
        QVERIFY(CompareMaps(&island, &island).empty());
    }

    void diffCommandStatusAndLines_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("firstLine");
        QTest::addColumn<QString>("lastLine");
        QTest::addColumn<QString>("error");
        // The statuses follow the diff program: 0 for no difference, 1 for a difference, 2 for
        // trouble. The copy is a second file with the same bytes, so contents are compared and not
        // paths.
        QTest::newRow("equal") << "island.cms" << "copy.cms" << 0 << "0 cells changed." << "0 cells changed." << "";
        QTest::newRow("different") << "island.cms" << "changed.cms" << 1
                                   << "cell 40 (column 4, row 2, line 42): tile sand → grass" << "1 cell changed."
                                   << "";
        // git passes /dev/null for the side on which a file does not exist. It has to count as a
        // missing map, not as an empty file, which would be an error.
        QTest::newRow("added") << "/dev/null" << "island.cms" << 1 << "name (line 1): - → \"Island\""
                               << "288 cells changed." << "";
        QTest::newRow("deleted") << "island.cms" << "/dev/null" << 1 << "name (line 1): \"Island\" → -"
                                 << "288 cells changed." << "";
        QTest::newRow("both missing") << "/dev/null" << "/dev/null" << 0 << "0 cells changed." << "0 cells changed."
                                      << "";
        QTest::newRow("conflicted") << "island.cms" << "conflicted.cms" << 2 << "" << ""
                                    << "conflicted.cms:42: The file holds git conflict markers";
        // No test writes missing.cms, so opening it fails.
        QTest::newRow("missing") << "island.cms" << "missing.cms" << 2 << "" << ""
                                 << "missing.cms: No such file or directory.";
    }

    void diffCommandStatusAndLines()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(int, status);
        QFETCH(QString, firstLine);
        QFETCH(QString, lastLine);
        QFETCH(QString, error);
        QVERIFY(writeFile(path(QStringLiteral("island.cms")), fileContent(m_island)));
        QVERIFY(writeFile(path(QStringLiteral("copy.cms")), fileContent(m_island)));
        QVERIFY(writeFile(path(QStringLiteral("changed.cms")), islandWith(40, "0:1:1")));
        QVERIFY(writeFile(path(QStringLiteral("conflicted.cms")), islandWith(40, "<<<<<<< ours")));
        // The names in the rows are relative, so the tool has to run in the folder where the files
        // were just written. The messages then start with the bare name as well.
        const ToolRun result = RunTool({QStringLiteral("diff"), before, after}, m_dir.path());
        QCOMPARE(result.status, status);
        const QStringList lines = QString::fromUtf8(result.out).split(u'\n');
        // With a result, standard error must be empty; with status 2, standard output must be. A
        // script can thus rely on finding no half-written diff after an error.
        if (status < 2) {
            QCOMPARE(result.err, QString());
            QCOMPARE(lines.first(), firstLine);
            QCOMPARE(lines.at(lines.size() - 2), lastLine);
        } else {
            QCOMPARE(result.out, QByteArray());
            // Only the start is compared, so the row does not fix how the rest of the message
            // reads.
            QVERIFY2(result.err.startsWith(error), qPrintable(result.err));
        }
    }

    // A side from a pipe, as <(git show HEAD~2:map.cms) hands it over, or
    // from standard input is read as a file is, within the same bound; one
    // that never ends is refused at the bound, and a device is not read.
    void pipesAndStandardInput_data()
    {
        QTest::addColumn<QString>("script"); // run by bash, the tool as "$0", in the test's folder
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("out");
        QTest::addColumn<QString>("error");
        const QByteArray changed = "cell 40 (column 4, row 2, line 42): tile sand → grass\n1 cell changed.\n";
        // The expected text comes from calling MapAsText on the same bytes, so reading through a
        // pipe must change nothing.
        const QByteArray changedText = MapAsText(islandWith(40, "0:1:1"));
        const QString tooLong = QStringLiteral(": The file is longer than 8 MiB, far more than a map holds.\n");
        // Bash puts a path to the pipe in place of <(...), so the tool is given a file name behind
        // which there is no plain file and whose size it cannot ask for.
        QTest::newRow("diff, old from a pipe") << R"("$0" diff <(cat island.cms) changed.cms)" << 1 << changed << "";
        QTest::newRow("diff, new from a pipe") << R"("$0" diff island.cms <(cat changed.cms))" << 1 << changed << "";
        // The redirection makes standard input a plain file here, while the next row makes it a
        // pipe; "-" has to take both.
        QTest::newRow("diff, old from standard input")
            << R"("$0" diff - changed.cms < island.cms)" << 1 << changed << "";
        QTest::newRow("diff, new from standard input, a pipe")
            << R"(cat changed.cms | "$0" diff island.cms -)" << 1 << changed << "";
        QTest::newRow("textconv of a pipe") << R"("$0" textconv <(cat changed.cms))" << 0 << changedText << "";
        QTest::newRow("textconv of standard input")
            << R"(cat changed.cms | "$0" textconv -)" << 0 << changedText << "";
        // Standard input can be read just once, so a second "-" would have nothing left to
        // compare. It is refused as a usage error, with the hint at --help.
        QTest::newRow("diff, standard input on both sides")
            << R"("$0" diff - - < island.cms)" << 2 << QByteArray()
            << "tessellon-map: diff reads standard input (-) for one side only, OLD or NEW.\n"
               "Try 'tessellon-map --help'.\n";
        // The yes program writes without end, so this row finishes only if the tool stops reading
        // at its bound.
        QTest::newRow("diff, a pipe that never ends") << R"("$0" diff island.cms - < <(yes))" << 2 << QByteArray()
                                                      << QStringLiteral("-") + tooLong;
        // Unlike diff, textconv reports the problem on standard output with status 0. A stream
        // without an end has no length or SHA-256 to give, so the reason stands alone.
        QTest::newRow("textconv, a pipe that never ends")
            << R"("$0" textconv <(yes))" << 0
            << QByteArray("(not a readable map) The file is longer than 8 MiB, far more than a map holds.\n") << "";
        // /dev/zero would also never end, but it is refused for its kind, with another message
        // than the one about the bound.
        QTest::newRow("diff, a device on standard input")
            << R"("$0" diff - island.cms < /dev/zero)" << 2 << QByteArray()
            << "-: This is neither a plain file nor a pipe.\n";
    }

    void pipesAndStandardInput()
    {
        QFETCH(QString, script);
        QFETCH(int, status);
        QFETCH(QByteArray, out);
        QFETCH(QString, error);
        if (QStandardPaths::findExecutable(QStringLiteral("bash")).isEmpty())
            QSKIP("bash is not installed");
        QVERIFY(writeFile(path(QStringLiteral("island.cms")), fileContent(m_island)));
        QVERIFY(writeFile(path(QStringLiteral("changed.cms")), islandWith(40, "0:1:1")));
        // With bash -c, the first argument after the script becomes "$0", so the program's path
        // needs no quoting inside the script.
        const ToolRun result = RunProgram(QStringLiteral("bash"),
                                          {QStringLiteral("-c"), script, QStringLiteral(TESSELLON_MAP_PROGRAM)},
                                          m_dir.path());
        // The error text is compared before the status, so a failing run shows what the tool said
        // and not just a wrong number.
        QCOMPARE(result.err, error);
        QCOMPARE(result.status, status);
        QCOMPARE(result.out, out);
    }

    void diffAsJson()
    {
        QVERIFY(writeFile(path(QStringLiteral("json-old.cms")), fileContent(m_island)));
        // Byte 1 is a control character, which JSON allows in a string only when it is escaped, so
        // this checks that the output still parses and gives the character back.
        QVERIFY(writeFile(path(QStringLiteral("json-new.cms")), islandWith(97, "2:0:3,MSG=\x01")));
        const ToolRun result = RunTool({QStringLiteral("diff"), QStringLiteral("--format"), QStringLiteral("json"),
                                        path(QStringLiteral("json-old.cms")), path(QStringLiteral("json-new.cms"))});
        QCOMPARE(result.status, 1);
        const QJsonObject document = QJsonDocument::fromJson(result.out).object();
        // value() gives Undefined for a key that is not there, and isNull is false for that. The
        // key must therefore be present with the value null, the form for a name that did not
        // change.
        QVERIFY(document.value(QStringLiteral("name")).isNull());
        const QJsonArray cells = document.value(QStringLiteral("cells")).toArray();
        QCOMPARE(cells.size(), 1);
        // The whole object is compared, so keys for the tile, the walkable flag or the layer,
        // which did not change, would fail the test.
        const QJsonObject expected{
            {QStringLiteral("cell"), 97}, {QStringLiteral("column"), 7}, {QStringLiteral("row"), 5},
            {QStringLiteral("line"), 99},
            {QStringLiteral("event"), QJsonObject{{QStringLiteral("old"), QStringLiteral("DAMAGE=10")},
                                                  {QStringLiteral("new"), QStringLiteral("MSG=\x01")}}}};
        QCOMPARE(cells.first().toObject(), expected);
    }

    // The changed cells, and only they, are outlined on both maps; on
    // standard output the picture comes alone.
    void diffPictureOutlinesTheChangedCells_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::newRow("file") << QStringLiteral("diff.png");
        QTest::newRow("standard output") << QStringLiteral("-");
    }

    void diffPictureOutlinesTheChangedCells()
    {
        QFETCH(QString, picture);
        QVERIFY(writeFile(path(QStringLiteral("pic-old.cms")), fileContent(m_island)));
        // Cell 97 is changed by islandWith, and the two corner cells are set in its split lines
        // directly, so those need their own carriage returns. An outline that is shifted or cut
        // off at the edge of the picture shows up at cells 0 and 287.
        QList<QByteArray> lines = islandWith(97, "3:0:3").split('\n');
        lines[1] = "0:0:1\r"; // cell 0, at the corner
        lines[288] = "1:0:1\r"; // cell 287, at the other
        QVERIFY(writeFile(path(QStringLiteral("pic-new.cms")), lines.join('\n')));
        const ToolRun result = RunTool({QStringLiteral("diff"), QStringLiteral("--png"), picture,
                                        QStringLiteral("pic-old.cms"), QStringLiteral("pic-new.cms")},
                                       m_dir.path());
        QCOMPARE(result.status, 1);
        const bool toFile = picture != QStringLiteral("-");
        // The same comparison serves both rows: with a file, the words are on standard output and
        // end with the total; with "-", that ending must be absent, because words there would mix
        // with the picture's bytes.
        QCOMPARE(QString::fromUtf8(result.out).endsWith(QStringLiteral("3 cells changed.\n")), toFile);
        const QImage image = toFile ? QImage(path(picture)) : QImage::fromData(result.out, "PNG");
        QVERIFY(!image.isNull());
        // The two panels are the two maps, and both must mark the same three cells.
        for (int panel = 0; panel < 2; ++panel) {
            QCOMPARE(OutlinedCells(image, panel), (QList<qint16>{0, 97, 287}));
            // No cell may be filled with the outline's colour, so the tile inside the outline can
            // still be seen.
            QCOMPARE(CellsFilledWithOutline(image, panel), QList<qint16>());
        }
    }

    void textconvNamesTheCellOnEachLine()
    {
        // Byte 0x85 is the ellipsis in Windows-1252 and is shown as that character; 0x1b is a
        // control character and is shown as \x1b.
        const QByteArray content = islandWith(97, "2:0:3,DAMAGE=\x85\x1b");
        const QStringList lines = QString::fromUtf8(MapAsText(content)).split(u'\n');
        // One line for the name, 288 for the cells and the empty entry after the last line feed
        // make 290.
        QCOMPARE(lines.size(), 1 + CellCount + 1);
        QCOMPARE(lines[0], QStringLiteral("name: \"Island\""));
        QCOMPARE(lines[1], QStringLiteral("cell 0 (column 0, row 0, line 2): water, walkable 0, layer 1"));
        QCOMPARE(lines[98], QString::fromUtf8("cell 97 (column 7, row 5, line 99): snow and ice, walkable 0, layer 3, "
                                              "event \"DAMAGE=\u2026\\x1b\""));
        QCOMPARE(lines[288], QStringLiteral("cell 287 (column 17, row 15, line 289): water, walkable 0, layer 1"));
    }

    // Random maps with every byte in their texts and any 16-bit number the
    // reader takes: each line names its cell as diff does and shows it as
    // read, numbers as they are, events quoted and escaped.
    void textconvShowsEachCellAsRead()
    {
        // The fixed seed makes a failure repeatable. The generator lives outside the loop, so the
        // rounds go on with new numbers and do not repeat the first map.
        QRandomGenerator random(29);
        for (int round = 0; round < 20; ++round) {
            const QByteArray content = randomMapFile(random, true);
            TileMap map;
            QVERIFY(readMap(content, map).ok());
            const QStringList lines = QString::fromUtf8(MapAsText(content)).split(u'\n');
            QCOMPARE(lines.size(), 1 + CellCount + 1);
            QCOMPARE(lines[0], QStringLiteral("name: ") + QuotedText(map.name));
            for (qint16 i = 0; i < CellCount; ++i) {
                const MapCell &cell = map.cells[i];
                // The expected line is built from the cell as readMap gives it, with the same
                // label and tile names that diff uses, so the two commands cannot drift apart in
                // wording.
                QString expected = CellLabel(i) + QStringLiteral(": %1, walkable %2, layer %3")
                                                      .arg(TileTypeName(cell.FXType))
                                                      .arg(cell.Walkable)
                                                      .arg(cell.Layer);
                // A cell without an event has no event words at all, not an empty pair of quotes.
                if (!cell.Event.isEmpty())
                    expected += QStringLiteral(", event ") + QuotedText(cell.Event);
                QCOMPARE(lines[i + 1], expected);
            }
            QVERIFY(lines.last().isEmpty());
        }
    }

    // Every byte in the name and in an event, between plain ones and beside
    // one to escape: textconv shows the text the reader decodes, quoted.
    void textconvQuotesEveryByteAsItsCharacter()
    {
        // The counter is an int, as a char would wrap round before reaching 256.
        for (int b = 0; b < 256; ++b) {
            if (b == '\n')
                continue; // it ends the line
            const QByteArray byte(1, char(b));
            // The byte stands once between plain letters and once at the start, right before a tab
            // that has to be escaped, so an escape that swallows or damages its neighbour is
            // noticed.
            for (const QByteArray &text : {"a" + byte + "z", byte + "\t"}) {
                QList<QByteArray> lines = islandWith(0, "0:0:1," + text).split('\n');
                // The name gets the same text as the event of cell 0, so both places where a map
                // holds free text are tried with each byte.
                lines[0] = text + '\r';
                const QByteArray content = lines.join('\n');
                TileMap map;
                QVERIFY(readMap(content, map).ok());
                // Splitting works because line ends inside a text are escaped: a carriage return
                // in the name is shown as \r, and the first cell's line is still entry 1.
                const QList<QByteArray> shown = MapAsText(content).split('\n');
                // The expected text uses what readMap decoded, so this checks that textconv agrees
                // with the reader, not which character a byte stands for.
                QCOMPARE(shown[0], "name: " + QuotedText(map.name).toUtf8());
                QCOMPARE(shown[1], "cell 0 (column 0, row 0, line 2): grass, walkable 0, layer 1, event "
                                       + QuotedText(map.cells[0].Event).toUtf8());
            }
        }
    }

    // A failing textconv would stop git log -p: any file gives text and 0.
    // A conflicted or cut map, or any text, comes under the reason as it is;
    // a binary file or one past the bound only by its length and SHA-256.
    void textconvNeverFails_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("firstLine");
        QTest::addColumn<QString>("fingerprinted"); // how the file is named beside its fingerprint, or empty
        QTest::newRow("conflicted") << islandWith(40, "<<<<<<< HEAD")
                                    << "(not a readable map) line 42: The file holds git conflict markers at line 42."
                                    << "";
        QTest::newRow("cut") << fileContent(m_island).left(29)
                             << "(not a readable map) line 5: The file ends after line 4; a map file has 289 lines." << "";
        QTest::newRow("empty") << QByteArray() << "(not a readable map) line 1: The file is empty." << "";
        QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0", 10)
                                << "(not a readable map) line 2: the line has fewer than the three fields tile "
                                   "type:walkable flag:layer."
                                << "A binary file";
        // The zero byte belongs to the layer field of cell 40, so the reason shows it escaped. It
        // also makes the file binary, so its content is not printed although the rest is text.
        QTest::newRow("a map with a NUL") << islandWith(40, QByteArray("1:1:1\0", 6)).left(400)
                                          << "(not a readable map) line 42: the layer \"1\\x00\" is not a whole number "
                                             "from -32768 to 32767."
                                          << "A binary file";
        // The event alone is as long as the bound, so the file as a whole is past it. It holds
        // plain text and is called "A file", not "A binary file".
        QByteArray past = islandWith(0, "3:0:1,MSG=" + QByteArray(LargestMapFile, 'a'));
        QTest::newRow("past the bound") << past
                                        << "(not a readable map) The file is longer than 8 MiB, far more than a map holds."
                                        << "A file";
        // Both large files give the same reason and have the same length, so git would show no
        // change between them unless the SHA-256 also covered the bytes past the bound.
        past[past.size() - 3] = 'b';
        QTest::newRow("past the bound, a byte changed near its end")
            << past << "(not a readable map) The file is longer than 8 MiB, far more than a map holds." << "A file";
    }

    void textconvNeverFails()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, firstLine);
        QFETCH(QString, fingerprinted);
        const QString file = path(QStringLiteral("unreadable.cms"));
        QVERIFY(writeFile(file, content));
        const ToolRun result = RunTool({QStringLiteral("textconv"), file});
        QCOMPARE(result.status, 0);
        // A text file is passed on byte for byte below the reason, so git can still show a line
        // diff of a conflicted or cut map.
        if (fingerprinted.isEmpty()) {
            QCOMPARE(result.out, firstLine.toUtf8() + '\n' + content);
            return;
        }
        // The hash is taken here over the whole content, so the tool has to read a large file to
        // its end, even though it refuses it as a map.
        const QByteArray sha256 = QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex();
        QCOMPARE(QString::fromUtf8(result.out), QStringLiteral("%1 %2 of %3 bytes, SHA-256 %4.\n")
                                                   .arg(firstLine, fingerprinted)
                                                   .arg(content.size())
                                                   .arg(QString::fromLatin1(sha256)));
    }
};

QTEST_GUILESS_MAIN(tst_MapDiff)
#include "tst_mapdiff.moc"
