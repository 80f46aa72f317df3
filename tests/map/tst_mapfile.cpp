/*
 * Checks reading and writing of the text format of maps: a name line, then one line for each of
 * the 288 cells, each ended by CRLF when written. Content built by hand or by the real writer goes
 * through a memory buffer or a file in a temporary folder, and the map, the bytes and the failure
 * details that come out are compared. One map member serves many of the tests and is made empty
 * before each data row. Loading resets only its cells, so an earlier name stays until the reader
 * sets another. Tests that save to files also look at what is left in the folder afterwards.
 */
#include "map/mapread.h"
#include "map/mapsize.h"
#include "map/maptext.h"
#include "map/mapwrite.h"
#include "map/mapmodel.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

// Lets a MapFailure travel in a column of test data, which Qt Test stores by meta-type.
Q_DECLARE_METATYPE(MapFailure)

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <grp.h>
#include <unistd.h>

namespace {

// The line of a default MapCell: tile type 5, walkable 0, layer 1, no event and so no comma.
const QByteArray EmptyLine = "5:0:1";
// Differs from the empty cell in all four fields, so a cell that was read cannot be taken for one
// that is still reset.
const QByteArray KeptLine = "0:1:2,MSG=kept";

// A map file with the given name and first cell lines; the remaining cells are empty.
QByteArray mapFile(const QByteArray &name, QList<QByteArray> cells, int lineCount = 289)
{
    // Padding makes 288 cells, so with the name the list has 289 lines. A smaller lineCount then
    // cuts the file short: 12 leaves the name and 11 cells. The last line kept still ends in CRLF.
    while (cells.size() < CellCount)
        cells << EmptyLine;
    QByteArray content;
    const QList<QByteArray> lines = QList<QByteArray>{name} + cells;
    for (int i = 0; i < lineCount && i < lines.size(); ++i)
        content += lines[i] + "\r\n";
    return content;
}

// A file that cannot be opened gives the same empty array as an empty file, so callers compare
// with content that is not empty.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// map as a map file.
QByteArray saved(const TileMap &map)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    const MapResult result = WriteMap(buffer, map);
    // A QCOMPARE or QVERIFY in a helper would only return from the helper, and here a value must
    // be returned. Ending the whole run keeps a half-written buffer from being compared as if it
    // were a saved map.
    if (!result.ok())
        qFatal("cannot save: %s", qPrintable(result.reason));
    return buffer.data();
}

// Runs save as an ordinary user: in a child process that drops root's
// privileges when the test runs as root, which ignores permission bits.
bool savedAsUser(const std::function<bool()> &save)
{
    if (geteuid() != 0)
        return save();
    // The child works on a copy of the memory, so of what save does only its files and the exit
    // status reach the parent. A map it is to write must be filled in before the call.
    const pid_t child = fork();
    if (child == 0) {
        const uid_t nobody = 65534;
        // Groups go first and the user last: once the user ID is no longer root's, the process may
        // not change its groups any more. Setting real, effective and saved IDs alike leaves no
        // way back to root.
        const bool dropped = setgroups(0, nullptr) == 0 && setresgid(nobody, nobody, nobody) == 0
                             && setresuid(nobody, nobody, nobody) == 0;
        // _exit skips the exit handlers and does not flush stdio buffers copied from the parent,
        // so the child neither repeats the parent's output nor runs on into the remaining tests.
        // If dropping the privileges fails, save is not run and the answer is false.
        _exit(dropped && save() ? 0 : 1);
    }
    int status = 0;
    // False as well when fork failed, when waiting failed or when a signal ended the child; only a
    // normal exit with status 0 counts as saved.
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

// Each private slot is a test, and a slot with the same name plus _data supplies its rows. The
// temporary folder lasts as long as the object and is shared, so tests that write to it use file
// names of their own.
class tst_MapFile : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString path(const QString &name) const { return m_dir.filePath(name); }

    // The map read and written by each test.
    TileMap m_map;

    // Reads content into the map after a reset of its cells, as Open Map does.
    MapResult load(QByteArray content)
    {
        // The name is left alone on purpose of the comparison: a test can set it beforehand and
        // see whether a failed read replaced it.
        m_map.cells = TileMap().cells;
        QBuffer buffer(&content);
        buffer.open(QIODevice::ReadOnly);
        return ReadMap(buffer, m_map);
    }

private slots:
    // Qt Test calls init before each test function and again before each data row, so no row sees
    // the map of the row before.
    void init() { m_map = TileMap(); }

    void newUnnamedMapIsThe2018ByteFile()
    {
        QVERIFY(WriteMapFile(path(QStringLiteral("new.cms")), m_map).ok());

        // An empty name still takes its line, 2 bytes. Each of the 288 cells takes 5 characters
        // and CRLF, 7 bytes, so the file has 2 + 288 * 7 = 2018 bytes.
        QByteArray expected = "\r\n";
        for (int i = 0; i < CellCount; ++i)
            expected += EmptyLine + "\r\n";
        QCOMPARE(expected.size(), 2018);
        QCOMPARE(readAll(path(QStringLiteral("new.cms"))), expected);

        TileMap read;
        // Unlike load, ReadMapFile is called here on a map that was not reset. The old name and
        // the changed layer of cell 3 must both be overwritten by what the file says, even though
        // the file holds only default values.
        read.name = QStringLiteral("old");
        read.cells[3].Layer = 4;
        QVERIFY(ReadMapFile(path(QStringLiteral("new.cms")), read).ok());
        QCOMPARE(read, TileMap());
    }

    void cellLine_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("walkable");
        QTest::addColumn<int>("layer");
        QTest::addColumn<QString>("event");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("empty cell") << 5 << 0 << 1 << "" << QByteArray("5:0:1");
        QTest::newRow("message") << 0 << 1 << 3 << "MSG=Hello" << QByteArray("0:1:3,MSG=Hello");
        QTest::newRow("warp with line break") << 3 << 0 << 1 << "WARP=[Script goes here]\r\n"
                                              << QByteArray("3:0:1,WARP=[Script goes here]");
        QTest::newRow("two lines run together") << 1 << 1 << 2 << "MSG=Line one\r\nLine two"
                                                << QByteArray("1:1:2,MSG=Line oneLine two");
        QTest::newRow("damage") << 2 << 0 << 9 << "DAMAGE=10" << QByteArray("2:0:9,DAMAGE=10");
        // The comma depends on the event before its line breaks are dropped: an event of nothing
        // but a line break is not empty, so the comma is written with nothing behind it.
        QTest::newRow("only a line break") << 5 << 0 << 1 << "\r\n" << QByteArray("5:0:1,");
        QTest::newRow("lone CR and LF dropped") << 0 << 0 << 1 << "MSG=a\rb\nc" << QByteArray("0:0:1,MSG=abc");
        // The writer passes on numbers that the editor's own operations need not produce, such as
        // a walkable flag of -7, so that a map read from elsewhere is not changed by saving it.
        QTest::newRow("numbers from a file") << 3 << -7 << 12 << "" << QByteArray("3:-7:12");
    }
    void cellLine()
    {
        QFETCH(int, type);
        QFETCH(int, walkable);
        QFETCH(int, layer);
        QFETCH(QString, event);
        QFETCH(QByteArray, line);
        // MapCell starts with the walkable flag and then the tile type, while the line in the file
        // starts with the tile type. Mixing up the two orders would swap the fields without a
        // compile error.
        m_map.cells[0] = {qint16(walkable), qint16(type), qint16(layer), event};
        m_map.name = QStringLiteral("a\r\nb\rc\n");

        // Splitting at LF alone leaves the CR at the end of each line, so the comparisons below
        // check both halves of the line ending. The name "a\r\nb\rc\n" loses all its breaks and
        // becomes "abc".
        const QList<QByteArray> lines = saved(m_map).split('\n');
        QCOMPARE(lines.size(), 290); // 289 lines and the empty rest after the last LF
        QCOMPARE(lines[0], QByteArray("abc\r"));
        QCOMPARE(lines[1], line + '\r');
    }

    void readCellLine_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("walkable");
        QTest::addColumn<int>("layer");
        QTest::addColumn<QString>("event");
        QTest::newRow("two-digit layer") << QByteArray("3:0:12") << 3 << 0 << 12 << "";
        // With an event behind it, the layer is the one digit after the second colon:
        // "3:0:12,MSG=x" gives layer 1, while "3:0:12" without an event gives 12. Test data that
        // must come back unchanged therefore pairs events with layers of one digit.
        QTest::newRow("layer digit before event") << QByteArray("3:0:12,MSG=x") << 3 << 0 << 1 << "MSG=x";
        // The line is divided at its first comma, and later commas belong to the event, as do
        // colons behind that comma.
        QTest::newRow("first comma only") << QByteArray("1:1:2,WARP=3,4") << 1 << 1 << 2 << "WARP=3,4";
        QTest::newRow("colon in event") << QByteArray("1:1:2,MSG=Note: look") << 1 << 1 << 2 << "MSG=Note: look";
        QTest::newRow("fourth field ignored") << QByteArray("5:0:1:9") << 5 << 0 << 1 << "";
        QTest::newRow("empty event") << QByteArray("5:0:1,") << 5 << 0 << 1 << "";
        QTest::newRow("odd walkable and layer kept") << QByteArray("0:7:-3") << 0 << 7 << -3 << "";
        QTest::newRow("leading zeros") << QByteArray("02:-0:009") << 2 << 0 << 9 << "";
        QTest::newRow("lone CR kept in event") << QByteArray("0:1:1,MSG=a\rb") << 0 << 1 << 1 << "MSG=a\rb";
        // The byte 0x80 is the euro sign in Windows-1252, whereas 0x81 has no character there and
        // becomes the control character U+0081. Keeping it as a character of its own lets it be
        // written back as the same byte.
        QTest::newRow("Windows-1252 text") << QByteArray("0:1:1,MSG=caf\xe9 \x80\x81") << 0 << 1 << 1
                                           << QString::fromUtf8("MSG=café €\u0081");
    }
    void readCellLine()
    {
        QFETCH(QByteArray, line);
        QFETCH(int, type);
        QFETCH(int, walkable);
        QFETCH(int, layer);
        QFETCH(QString, event);

        QVERIFY(load(mapFile("n", {line})).ok());

        QCOMPARE(m_map.cells[0].FXType, qint16(type));
        QCOMPARE(m_map.cells[0].Walkable, qint16(walkable));
        QCOMPARE(m_map.cells[0].Layer, qint16(layer));
        QCOMPARE(m_map.cells[0].Event, event);
    }

    // Names and events decode as Qt's Windows-1252 codec decodes them, each
    // byte alone and amid ASCII, before, across and after a run of eight.
    void textDecodesAsWindows1252_data()
    {
        QTest::addColumn<QByteArray>("text");
        QByteArray every;
        for (int b = 1; b < 256; ++b)
            if (b != '\r' && b != '\n')
                every += char(b);
        QTest::newRow("every byte") << every;
        for (const char *row : {"\x80", "\x81", "\x8d", "\x9f", "\xa0", "\xff", "\x7f"}) {
            const QByteArray byte(row);
            // The cast to uchar matters where char is signed: "\x80" would otherwise be passed as
            // a negative int and the row be named with ffffff80 instead of 80.
            QTest::addRow("0x%02x alone", uchar(byte[0])) << byte;
            // In the name the byte has index 7 here, the last place of the first eight, and index
            // 17 in the next row, the second place of the third eight. In the event the four
            // characters of "MSG=" move it further along.
            QTest::addRow("0x%02x after 7 ASCII", uchar(byte[0])) << "abcdefg" + byte + "xyz";
            QTest::addRow("0x%02x after 17 ASCII", uchar(byte[0])) << "abcdefghijklmnopq" + byte;
        }
    }
    void textDecodesAsWindows1252()
    {
        QFETCH(QByteArray, text);
        QVERIFY(load(mapFile(text, {"0:1:1,MSG=" + text})).ok());
        // Qt's own decoder is the reference. The text is used both as name and as event, so both
        // paths through the reader are compared with it.
        const QString expected = QStringDecoder("windows-1252").decode(text);
        QCOMPARE(m_map.name, expected);
        QCOMPARE(m_map.cells[0].Event, QStringLiteral("MSG=") + expected);
    }

    void readsLfEndingsAndIgnoresExtraLines()
    {
        QByteArray content = mapFile("Name", {"0:1:2,MSG=a"});
        content.replace("\r\n", "\n");
        content += "garbage\n5:0\n";

        QVERIFY(load(content).ok());
        QCOMPARE(m_map.name, QStringLiteral("Name"));
        QCOMPARE(m_map.cells[0].Event, QStringLiteral("MSG=a"));
        QCOMPARE(m_map.cells[287], MapCell());
    }

    // A file's first 289 lines may take LargestMapFile bytes; past that the
    // reader stops, whatever the length of a line, reads nothing more and
    // keeps nothing of what it read: the map stays as it was.
    void readingIsBounded_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("failingLine");
        // The size of everything but the name, 2018 bytes. A name of LargestMapFile - 2018
        // characters then fills the bound exactly, with the CRLF of the last line counted in.
        const qsizetype emptyMap = mapFile("", {}).size();
        QTest::newRow("exactly the bound") << mapFile(QByteArray(LargestMapFile - emptyMap, 'n'), {}) << 0;
        QTest::newRow("a byte over, at the last line") << mapFile(QByteArray(LargestMapFile - emptyMap + 1, 'n'), {}) << 289;
        QTest::newRow("a line without end") << mapFile("Name", {KeptLine}, 2) + QByteArray(LargestMapFile, '5') << 3;
        QTest::newRow("a long event late") << mapFile("Name", QList<QByteArray>(200, KeptLine) << "0:1:2," + QByteArray(LargestMapFile, 'e')) << 202;
        QTest::newRow("anything after line 289") << mapFile("Name", {}) + QByteArray(2 * LargestMapFile, 'x') << 0;
    }
    void readingIsBounded()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, failingLine);
        const MapResult result = load(content);
        // Row data uses 0 for content that must load; failing lines count from 1.
        if (failingLine == 0) {
            QVERIFY2(result.ok(), qPrintable(result.reason));
            return;
        }
        QCOMPARE(result.failure, MapFailure::BadFile);
        QCOMPARE(result.reason, QStringLiteral("The first 289 lines of the file are longer than 8 MiB, far more than a map holds."));
        QCOMPARE(result.line, failingLine);
        // Different from a bad cell line, after which the cells before it are kept: passing the
        // bound reports 0 cells and leaves even the name unset.
        QCOMPARE(result.cellsRead, qint16(0));
        QCOMPARE(m_map, TileMap());
    }

    // A sparse gigabyte, as a file manager may hand to the thumbnailer.
    void aSparseGigabyteIsRefusedAfterTheBound()
    {
        QFile big(path(QStringLiteral("big.cms")));
        QVERIFY(big.open(QIODevice::WriteOnly));
        // Growing the file by resize writes no data, so on a file system with sparse files it
        // takes hardly any space. It reads as zero bytes without a line break, so the first line
        // alone runs past the bound.
        QVERIFY(big.resize(qint64(1) << 30));
        big.close();
        const MapResult result = ReadMapFile(big.fileName(), m_map);
        QVERIFY(result.reason.endsWith(QStringLiteral("longer than 8 MiB, far more than a map holds.")));
        QVERIFY(big.remove());
    }

    void readFailure_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<MapFailure>("failure");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<int>("cellsKept");
        QTest::addColumn<QString>("name");

        // Cells before the failing one are painted, so that kept cells can be told from reset ones.
        auto failingAt = [](int cell, const QByteArray &line) {
            QList<QByteArray> cells(cell, KeptLine);
            return mapFile("File", cells << line);
        };
        const QString shortLine = QStringLiteral("the line has fewer than the three fields tile type:walkable flag:layer.");
        const auto bad = MapFailure::BadLine;
        const auto badFile = MapFailure::BadFile;

        QTest::newRow("two fields at cell 40") << failingAt(40, "5:0") << MapFailure::ShortLine << shortLine << 40 << "File";
        QTest::newRow("empty line") << failingAt(0, "") << MapFailure::ShortLine << shortLine << 0 << "File";
        QTest::newRow("no colon") << failingAt(3, "5,MSG=a:b") << MapFailure::ShortLine << shortLine << 3 << "File";
        // With no first line there is no name to take, so the earlier one stays. In the other rows
        // the name line was read and replaces it, although the read fails later.
        QTest::newRow("empty file") << QByteArray() << badFile << "The file is empty." << 0 << "Before";
        QTest::newRow("name only") << QByteArray("File") << badFile
                                   << "The file ends after line 1; a map file has 289 lines." << 0 << "File";
        QTest::newRow("ends early") << mapFile("File", QList<QByteArray>(CellCount, KeptLine), 12) << badFile
                                    << "The file ends after line 12; a map file has 289 lines." << 11 << "File";
        QTest::newRow("tile type 7") << failingAt(40, "7:0:1") << bad << "the tile type 7 is not 0 to 3 or 5." << 40
                                     << "File";
        QTest::newRow("tile type 4") << failingAt(1, "4:0:1") << bad << "the tile type 4 is not 0 to 3 or 5." << 1 << "File";
        QTest::newRow("tile type not a number")
            << failingAt(2, "x:0:1") << bad << "the tile type \"x\" is not a whole number from -32768 to 32767." << 2
            << "File";
        QTest::newRow("plus sign") << failingAt(0, "+1:0:1") << bad
                                   << "the tile type \"+1\" is not a whole number from -32768 to 32767." << 0 << "File";
        // 32768 is one more than a qint16 holds. It must be refused rather than wrap round to
        // -32768.
        QTest::newRow("walkable beyond 16 bits")
            << failingAt(5, "0:32768:1") << bad
            << "the walkable flag \"32768\" is not a whole number from -32768 to 32767." << 5 << "File";
        QTest::newRow("layer with blank") << failingAt(0, "0:0: 1") << bad
                                          << "the layer \" 1\" is not a whole number from -32768 to 32767." << 0 << "File";
        QTest::newRow("no layer digit before event")
            << failingAt(9, "0:0:,MSG=x") << bad << "the layer in front of the event is not a digit." << 9 << "File";
        // What git leaves in a map it could not merge.
        QTest::newRow("conflict: ours") << failingAt(40, "<<<<<<< HEAD") << badFile
                                        << "The file holds git conflict markers at line 42." << 40 << "File";
        QTest::newRow("conflict: divider") << failingAt(3, "=======") << badFile
                                           << "The file holds git conflict markers at line 5." << 3 << "File";
        QTest::newRow("conflict: theirs") << failingAt(7, ">>>>>>> paint-corner:maps/island.cms") << badFile
                                          << "The file holds git conflict markers at line 9." << 7 << "File";
        // The marker for the common ancestor is not among those reported as a conflict; the line
        // fails as any short line does. In a file that git wrote, the "<<<<<<<" line stands before
        // it.
        QTest::newRow("conflict: base") << failingAt(0, "||||||| merged common ancestors") << MapFailure::ShortLine
                                        << shortLine << 0 << "File";
    }

    // The name is free text: a marker on line 1 counts only when the cells
    // cannot be read either, as when both sides renamed the map.
    void conflictMarkerOnTheNameLine_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("line");
        const QList<QByteArray> cells(CellCount, KeptLine);
        QTest::newRow("both renamed") << "<<<<<<< HEAD\r\nOurs\r\n=======\r\nTheirs\r\n>>>>>>> b\r\n" + mapFile("", cells).mid(2)
                                      << false << 1;
        QTest::newRow("a name like a marker") << mapFile("<<<<<<< not a conflict", cells) << true << 0;
    }
    void conflictMarkerOnTheNameLine()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, ok);
        QFETCH(int, line);
        const MapResult result = load(content);
        QCOMPARE(result.ok(), ok);
        QCOMPARE(result.line, line);
        if (!ok)
            QCOMPARE(result.reason, QStringLiteral("The file holds git conflict markers at line 1."));
    }
    void readFailure()
    {
        QFETCH(QByteArray, content);
        QFETCH(MapFailure, failure);
        QFETCH(QString, reason);
        QFETCH(int, cellsKept);
        QFETCH(QString, name);
        m_map.name = QStringLiteral("Before");

        const MapResult result = load(content);

        QCOMPARE(result.failure, failure);
        QCOMPARE(result.reason, reason);
        QCOMPARE(result.cellsRead, qint16(cellsKept));
        // The line it stopped at: the failing cell's line, or the first one missing.
        QCOMPARE(result.line, content.isEmpty() ? 1 : cellsKept + 2);
        QCOMPARE(m_map.name, name);
        const MapCell kept{1, 0, 2, QStringLiteral("MSG=kept")};
        // Goes through all cells, so it also shows that the failing cell and those after it stay
        // empty: a line that fails halfway must not leave some of its fields behind.
        for (int i = 0; i < CellCount; ++i)
            QVERIFY2(m_map.cells[i] == (i < cellsKept ? kept : MapCell()), qPrintable(QString::number(i)));
    }

    // Files that cannot be read say why; a device or a pipe is not read at
    // all, since a line of it might never end.
    void unreadableFileNamesTheReason_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << "missing.cms" << "No such file or directory";
        QTest::newRow("folder") << "." << "This is a folder.";
        // /dev/zero gives zero bytes without end and never a line break.
        QTest::newRow("device") << "/dev/zero" << "This is not a plain file.";
    }
    void unreadableFileNamesTheReason()
    {
        QFETCH(QString, file);
        QFETCH(QString, reason);
        // QTemporaryDir::filePath refuses absolute paths and returns an empty string for them, so
        // the device's path has to bypass it.
        const QString path = QDir::isAbsolutePath(file) ? file : m_dir.filePath(file);
        m_map.name = QStringLiteral("Before");

        const MapResult result = ReadMapFile(path, m_map);

        QCOMPARE(result.failure, MapFailure::Unreadable);
        QCOMPARE(result.fileReason, reason);
        QCOMPARE(result.file, path);
        QCOMPARE(m_map.name, QStringLiteral("Before"));
    }

    void randomMapsSurviveARoundTrip()
    {
        // Every character a map file can hold, line breaks aside.
        QByteArray bytes;
        for (int b = 0; b < 256; ++b)
            if (b != '\r' && b != '\n')
                bytes += char(b);
        // The characters added at the end are in the alphabet already or are line breaks.
        // Repeating the separators, quotes and blanks makes them come up more often, and CR and LF
        // make the writer drop something in many of the texts.
        const QString alphabet = QStringDecoder("windows-1252").decode(bytes) + QStringLiteral(",:=\"  \r\n\r\n\r\n");
        const QStringList prefixes = {QStringLiteral("MSG="), QStringLiteral("WARP="), QStringLiteral("DAMAGE="),
                                      QStringLiteral("")};
        const qint16 types[] = {0, 1, 2, 3, EmptyTile};

        // A fixed seed gives the same maps in each run, so a failure that names its round and cell
        // can be repeated.
        QRandomGenerator random(20261215);
        auto text = [&](int maxLength) {
            QString result;
            // bounded(n) stays below n; the + 1 lets a text reach maxLength, and 0 gives an empty
            // one.
            for (int n = random.bounded(maxLength + 1); n > 0; --n)
                result += alphabet[random.bounded(int(alphabet.size()))];
            return result;
        };

        for (int round = 0; round < 20; ++round) {
            const QString name = QStringLiteral("  \"A, b: c\"") + text(12);
            m_map.name = name;
            std::array<MapCell, CellCount> expected;
            for (MapCell &cell : expected) {
                cell.FXType = types[random.bounded(5)];
                cell.Walkable = qint16(random.bounded(2));
                // 1 to 9 only: when an event follows, a layer of two digits would come back as its
                // first digit.
                cell.Layer = qint16(1 + random.bounded(9));
                // A third of the cells have no event on average. The empty prefix also lets events
                // begin with any character, a comma or a colon included.
                cell.Event = random.bounded(3) ? prefixes[random.bounded(4)] + text(30) : QString();
            }
            m_map.cells = expected;
            // The argument is evaluated first, so the map is written before load resets its cells.
            // The expected values live in a separate array for the same reason.
            QVERIFY(load(saved(m_map)).ok());

            QCOMPARE(m_map.name, withoutLineBreaks(name));
            for (int i = 0; i < CellCount; ++i) {
                expected[i].Event = withoutLineBreaks(expected[i].Event);
                QVERIFY2(m_map.cells[i] == expected[i], qPrintable(QStringLiteral("round %1, cell %2").arg(round).arg(i)));
            }
        }
    }

    // The size the event dialog and the name prompt ask for before storing a
    // text is the size of the file that saving then writes.
    void fileSizeIsCountedAsWritten_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("event");
        QTest::newRow("empty map") << "" << "";
        QTest::newRow("name and event") << "Island" << "MSG=Hello";
        QTest::newRow("line breaks dropped") << "Two\r\nlines" << "MSG=a\r\nb\nc\r";
        QTest::newRow("only line breaks") << "\n" << "\r\n";
        QByteArray bytes;
        // CR and LF are left in here, unlike in the round trip: the count must leave them out just
        // as the writer does.
        for (int b = 1; b < 256; ++b)
            bytes += char(b);
        const QString every = QStringDecoder("windows-1252").decode(bytes);
        QTest::newRow("every character") << every << every;
    }
    void fileSizeIsCountedAsWritten()
    {
        QFETCH(QString, name);
        QFETCH(QString, event);
        TileMap map;
        map.cells[0] = {1, 3, 12, QStringLiteral("MSG=first")};
        // The longest numbers a cell can have in two of its fields, minus sign included: its line
        // is "0:-32768:32767".
        map.cells[9] = {-32768, 0, 32767, QString()};
        map.cells[287].Event = QStringLiteral("WARP=last");
        QCOMPARE(MapFileSize(map), saved(map).size());

        TileMap changed = map;
        changed.name = name;
        QCOMPARE(MapFileSizeWithName(map, name), saved(changed).size());
        // Cells 0 and 287 have an event that is replaced, cell 9 has none and gains a comma too.
        // "MSG=Hello" adds 1 + 9 = 10 bytes to cell 9, while a lone line break adds just the
        // comma.
        for (qint16 i : {qint16(0), qint16(9), qint16(287)}) {
            changed = map;
            changed.cells[i].Event = event;
            QCOMPARE(MapFileSizeWithEvent(map, i, event), saved(changed).size());
        }
    }

    // The largest map a file may hold saves and opens again whole; the
    // reader and the writer draw the line at the same byte.
    void theLargestMapSavesAndOpens()
    {
        m_map.name = QStringLiteral("Largest");
        // With 8 MiB, 8388608 bytes, and 2025 for the map with its name, 8386583 bytes are left.
        // Divided by 288 that is 29120 for each cell, with 23 over.
        const qint64 perCell = (LargestMapFile - MapFileSize(m_map)) / CellCount;
        // One of the bytes for each cell goes to the comma, hence perCell - 1 characters.
        for (MapCell &cell : m_map.cells)
            cell.Event = QString(perCell - 1, u'x');
        // The remainder of the division, 23 bytes, goes to cell 0, which has its comma already, so
        // each character adds exactly one byte.
        m_map.cells[0].Event += QString(LargestMapFile - MapFileSize(m_map), u'y');
        QCOMPARE(MapFileSize(m_map), LargestMapFile);

        QVERIFY(WriteMapFile(path(QStringLiteral("largest.cms")), m_map).ok());
        QCOMPARE(QFileInfo(path(QStringLiteral("largest.cms"))).size(), LargestMapFile);
        TileMap read;
        const MapResult result = ReadMapFile(path(QStringLiteral("largest.cms")), read);
        QVERIFY2(result.ok(), qPrintable(result.reason));
        QCOMPARE(read, m_map);

        // One character more in the name is one byte over the bound. The refusal must come before
        // the file saved above is touched, which the size at the end checks.
        m_map.name += u'!';
        const MapResult refused = WriteMapFile(path(QStringLiteral("largest.cms")), m_map);
        QCOMPARE(refused.failure, MapFailure::Unstorable);
        QCOMPARE(refused.reason, MapTooLargeReason(LargestMapFile + 1));
        QCOMPARE(QFileInfo(path(QStringLiteral("largest.cms"))).size(), LargestMapFile);
    }

    void readAndSavedAgainKeepsEveryByte()
    {
        QByteArray every;
        for (int b = 0; b < 256; ++b)
            if (b != '\r' && b != '\n')
                every += char(b);
        // Only forms that the writer itself produces can come back byte for byte. Leading zeros, a
        // fourth field or a comma without an event would be read but not written again, so the
        // lines here have none of these.
        const QByteArray original = mapFile("Name " + every, {"0:1:1,MSG=" + every, "3:0:12", "5:9:1,x"});
        QVERIFY(load(original).ok());
        QCOMPARE(saved(m_map), original);
    }

    void saveFailure_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("event");
        QTest::addColumn<QString>("reason");
        // The text for a missing folder comes from outside these tests, so its reason is left
        // empty, which means that any reason will do as long as there is one.
        QTest::newRow("folder missing") << "missing/map.cms" << "" << "" << "";
        QTest::newRow("path is a folder") << "folder" << "" << "" << "This is a folder.";
        QTest::newRow("pipe") << "pipe.cms" << "" << "" << "This is not a plain file.";
        QTest::newRow("device") << "device.cms" << "" << "" << "This is not a plain file.";
        QTest::newRow("CJK in an event") << "existing.cms" << "" << QString::fromUtf8("MSG=漢字")
                                         << "The event of cell 7 holds a character that a map file cannot store.";
        QTest::newRow("emoji in the name") << "existing.cms" << QString::fromUtf8("Map 😀") << ""
                                           << "The map name holds a character that a map file cannot store.";
        // The empty map takes 2018 bytes; cell 7's event adds its comma and itself.
        const qint64 overBound = LargestMapFile + 1;
        QTest::newRow("a byte past the bound") << "existing.cms" << "" << QString(overBound - 2018 - 1, u'"')
                                               << MapTooLargeReason(overBound);
        // Half a surrogate pair is no character: at the end of the name it
        // must not pair up with the next text, at the end of an event not vanish.
        QTest::newRow("lone surrogate ending the name") << "existing.cms" << QStringLiteral("Map\xd800") << "MSG=Hi"
                                                         << "The map name holds a character that a map file cannot store.";
        QTest::newRow("lone surrogate ending an event") << "existing.cms" << "" << QStringLiteral("MSG=\xd83d")
                                                         << "The event of cell 7 holds a character that a map file cannot store.";
    }
    void saveFailure()
    {
        QFETCH(QString, target);
        QFETCH(QString, name);
        QFETCH(QString, event);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
        QCOMPARE(mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("pipe.cms"))).constData(), 0644), 0);
        // A null device of the test's own, never the system's.
        if (target == QStringLiteral("device.cms")
            && mknod(QFile::encodeName(dir.filePath(QStringLiteral("device.cms"))).constData(), S_IFCHR | 0666,
                     makedev(1, 3)) != 0)
            QSKIP("Making a device node needs root.");
        QFile existing(dir.filePath(QStringLiteral("existing.cms")));
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.write("earlier content\r\n");
        existing.close();
        // Without QDir::System the listing leaves out pipes and devices, so it holds the folder
        // and the existing file. The pipe and the device get checks of their own below. A
        // temporary file left by a failed save would show up as an extra entry.
        const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

        m_map.name = name;
        m_map.cells[7].Event = event;
        const MapResult result = WriteMapFile(dir.filePath(target), m_map);

        QVERIFY(!result.ok());
        // Failures of the file system put their text in fileReason, refusals of the map's content
        // in reason.
        const QString said = result.failure == MapFailure::Unwritable ? result.fileReason : result.reason;
        QVERIFY(!said.isEmpty());
        if (!reason.isEmpty())
            QCOMPARE(said, reason);
        // In the rows that save to existing.cms this shows that the content is checked before the
        // old file is given up.
        QCOMPARE(readAll(dir.filePath(QStringLiteral("existing.cms"))), QByteArray("earlier content\r\n"));
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("folder"))).isDir());
        QCOMPARE(QFileInfo(dir.filePath(QStringLiteral("pipe.cms"))).isFile(), false);
        if (QFileInfo::exists(dir.filePath(QStringLiteral("device.cms"))))
            QCOMPARE(QFileInfo(dir.filePath(QStringLiteral("device.cms"))).isFile(), false);
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
    }

    // The temporary file's name does not grow with the map's: names up to
    // the file system's limit save, new files and old ones alike.
    void longestNamesSave_data()
    {
        QTest::addColumn<int>("length");
        QTest::newRow("250 bytes") << 250;
        QTest::newRow("255 bytes") << 255;
    }
    void longestNamesSave()
    {
        QFETCH(int, length);
        QTemporaryDir dir;
        // The ending takes 4 of the bytes: 251 letters and ".cms" make 255, the longest name
        // common Linux file systems allow. A temporary name made by adding to it would be too
        // long.
        const QString name = QString(length - 4, u'm') + QStringLiteral(".cms");
        m_map.name = QStringLiteral("Long");
        const MapResult first = WriteMapFile(dir.filePath(name), m_map);
        QVERIFY2(first.ok(), qPrintable(first.fileReason));
        m_map.name = QStringLiteral("Longer");
        // The first save makes a new file and this one replaces it; the other name in the map
        // shows that the second content arrived.
        const MapResult again = WriteMapFile(dir.filePath(name), m_map);
        QVERIFY2(again.ok(), qPrintable(again.fileReason));
        QCOMPARE(readAll(dir.filePath(name)), saved(m_map));
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{name});
    }

    // A save replaces the file a name leads to: a symbolic link stays a link
    // to it, and the file keeps its permissions.
    void replacedFileKeepsItsModeAndLinks_data()
    {
        QTest::addColumn<QString>("savedAs");
        QTest::newRow("the file") << "map.cms";
        QTest::newRow("a link to it") << "link.cms";
    }
    void replacedFileKeepsItsModeAndLinks()
    {
        QFETCH(QString, savedAs);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("map.cms"));
        QFile existing(file);
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.write("earlier content\r\n");
        existing.close();
        // Mode 0640 differs both from 0600, usual for temporary files, and from 0644, usual for
        // new ones, so a replacement that did not copy the mode is noticed.
        const QFile::Permissions mode = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
        QVERIFY(existing.setPermissions(mode));
        // The target is relative, so it is looked up from the link's own folder.
        QVERIFY(QFile::link(QStringLiteral("map.cms"), dir.filePath(QStringLiteral("link.cms"))));

        m_map.name = QStringLiteral("Replaced");
        QVERIFY(WriteMapFile(dir.filePath(savedAs), m_map).ok());

        QCOMPARE(readAll(file), saved(m_map));
        // Qt adds the rights of the current user to those of the owner, group and others. They are
        // masked out, since mode does not name them.
        QCOMPARE(QFileInfo(file).permissions() & ~QFile::Permissions(QFile::ReadUser | QFile::WriteUser), mode);
        QCOMPARE(QFileInfo(dir.filePath(QStringLiteral("link.cms"))).symLinkTarget(), file);
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 (QStringList{QStringLiteral("link.cms"), QStringLiteral("map.cms")}));
    }

    // A folder where no new file may be made, holding a map that may or may not be written.
    void readOnlyFolder_data()
    {
        QTest::addColumn<bool>("saves");
        QTest::newRow("writable file is overwritten") << true;
        QTest::newRow("read-only file stays") << false;
    }
    void readOnlyFolder()
    {
        QFETCH(bool, saves);
        const QFile::Permissions readable = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
        const QFile::Permissions writable = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
        QTemporaryDir dir;
        const QFile::Permissions open = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                        | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
        const QFile::Permissions locked = open & ~QFile::Permissions(QFile::WriteOwner);
        // QTemporaryDir makes its folder for the owner alone. When the test runs as root, the
        // child that saves as another user could not even reach the map inside.
        QVERIFY(QFile::setPermissions(dir.path(), open));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("locked")));
        const QString target = dir.filePath(QStringLiteral("locked/map.cms"));
        {
            // The block closes the file, and so writes out its content, before its permissions are
            // changed.
            QFile existing(target);
            QVERIFY(existing.open(QIODevice::WriteOnly));
            existing.write("earlier content\r\n");
        }
        // The file belongs to root when the test runs as root, so the child needs the write
        // permission for others to overwrite it.
        QVERIFY(QFile::setPermissions(target, saves ? readable | writable : readable));
        QVERIFY(QFile::setPermissions(dir.filePath(QStringLiteral("locked")), locked));

        m_map.name = QStringLiteral("Kept");
        m_map.cells[5].Event = QStringLiteral("MSG=saved in place");
        // The result is kept and checked only later: a failing check returns at once, and the
        // folder would stay locked, so that its content could not be removed when dir is
        // destroyed.
        const bool written = savedAsUser([&] { return WriteMapFile(target, m_map).ok(); });
        QVERIFY(QFile::setPermissions(dir.filePath(QStringLiteral("locked")), open));

        QCOMPARE(written, saves);
        // The folder allows no new file and no renaming, so the new content can only have been
        // written into the file itself.
        QCOMPARE(readAll(target), saves ? saved(m_map) : QByteArray("earlier content\r\n"));
        QCOMPARE(QDir(dir.filePath(QStringLiteral("locked"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("map.cms")});
    }
};

// Supplies a main that runs the tests without an application object. The moc output is included
// after it because the class with Q_OBJECT is declared in a source file.
QTEST_APPLESS_MAIN(tst_MapFile)
#include "tst_mapfile.moc"
