// Exported maps in Tiled's own tools (Debian's tiled package): tmxrasterizer
// draws the tiles that render draws, and maps that Tiled converted between
// TMX and JSON, or saved with its own layer compression, import unchanged.

#include "maptestsupport.h"

#include "render/mappicture.h"
#include "render/tiles.h"
#include "tiled/tiledfile.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <zlib.h>

namespace {

// The tile layer of map as little-endian gids, packed with zlib, gzip or not
// at all.
QByteArray packedLayer(const TileMap &map, const QString &compression)
{
    // Each cell gives four bytes in the order of map.cells, with nothing between them, which is
    // the form Tiled gives a base64 layer before it is compressed.
    QByteArray gids;
    for (const MapCell &cell : map.cells) {
        // Gid 0 is Tiled's empty cell, so tile types move up by one to match a tileset with
        // firstgid 1: water, type 3, becomes gid 4, the same 4 that starts the csv data in the
        // patterns further down.
        const quint32 gid = cell.FXType == EmptyTile ? 0 : quint32(cell.FXType) + 1;
        // The shifts write the lowest byte first whatever the host's byte order: gid 4 gives the
        // bytes 4, 0, 0, 0.
        for (int shift = 0; shift < 32; shift += 8)
            gids += char(gid >> shift & 0xff);
    }
    if (compression.isEmpty())
        return gids;
    z_stream stream{};
    // Adding 16 to the window bits makes zlib write a gzip header and trailer; plain MAX_WBITS
    // gives the zlib wrapper. Any name but "gzip" ends up as zlib here.
    const int windowBits = compression == QStringLiteral("gzip") ? 16 + MAX_WBITS : MAX_WBITS;
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    // The bound depends on the stream's settings, so it is asked for after deflateInit2. With that
    // much room a single deflate call with Z_FINISH completes the stream, and no loop is needed.
    QByteArray packed(int(deflateBound(&stream, uLong(gids.size()))), '\0');
    stream.next_in = reinterpret_cast<Bytef *>(gids.data());
    stream.avail_in = uInt(gids.size());
    stream.next_out = reinterpret_cast<Bytef *>(packed.data());
    stream.avail_out = uInt(packed.size());
    deflate(&stream, Z_FINISH);
    // avail_out now counts the bytes left unused. They are cut off, since zero bytes after the
    // stream would otherwise go into the base64 text too.
    packed.resize(packed.size() - qsizetype(stream.avail_out));
    deflateEnd(&stream);
    return packed;
}

// The outcome of one run of the program. The status stays -1 when the run gave no exit code, so it
// matches neither the 0 nor the 1 that a test expects.
struct Run
{
    int status = -1;
    QString err;
};

// Runs the program to its end and keeps its exit code and error output; standard output is
// dropped.
Run runTool(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(TESSELLON_MAP_PROGRAM), arguments);
    // waitForFinished also returns false when the program could not be started, so a missing
    // program, a crash and a run of over a minute all give the default Run.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardError())};
}

// The island's map file with cells changed as "index:line" pairs give them.
QByteArray islandWith(const QByteArray &island, const QMap<int, QByteArray> &lines)
{
    // Splitting at the line feed leaves the carriage return at the end of each line, so a replaced
    // line needs its own again, while the other lines go back byte for byte.
    QList<QByteArray> file = island.split('\n');
    // The map's name is the first line, so cell 97 is entry 98 of the list. The keys must be valid
    // cell numbers, as nothing checks them here.
    for (auto line = lines.begin(); line != lines.end(); ++line)
        file[line.key() + 1] = line.value() + '\r';
    return file.join('\n');
}

} // namespace

// Checks the exporter and importer against Tiled itself. A test writes a map into the shared
// temporary folder, runs one of Tiled's programs on it through tiledTool, and compares the
// resulting picture or import with the map it started from. Rows reuse file names such as
// start.tmx and overwrite them, so a test must write its input again before it uses it.
class tst_Interop : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Runs one of Tiled's programs offscreen, with its settings kept in the
    // temporary folder; returns its error output when it fails.
    QString tiledTool(const QString &program, const QStringList &arguments)
    {
        QProcess process;
        // The rest of the environment is kept, so that PATH still leads to the program. The
        // offscreen platform lets Tiled, a GUI program, run without a display.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("HOME"), m_dir.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));
        process.setProcessEnvironment(environment);
        process.start(program, arguments);
        if (!process.waitForFinished(60000))
            return program + QStringLiteral(" did not finish");
        if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
            return program + QStringLiteral(": ") + QString::fromUtf8(process.readAllStandardError());
        // An empty string means success. Callers compare the result with QString(), so a failed
        // run shows Tiled's own message in the test log.
        return {};
    }

    // Exports the map read from content, into map, to the temporary folder.
    QString exported(const QByteArray &content, const QString &name, TileMap &map)
    {
        // Content that does not read gives an empty path, which a caller has to check before it
        // uses the file.
        if (!readMap(content, map).ok())
            return {};
        const QString file = m_dir.filePath(name);
        // The ending of name picks the format: .tmx gives TMX, anything else gives JSON.
        const bool tmx = name.endsWith(QStringLiteral(".tmx"));
        // The exported map names its picture without a folder, and Tiled looks for it beside the
        // map, so both go into the same folder under matching names.
        TilesetPicture().save(m_dir.filePath(QStringLiteral("tessellon-tiles.png")));
        writeFile(file, ExportTiled(tmx ? TiledFormat::Tmx : TiledFormat::Tmj, map, QStringLiteral("tessellon-tiles.png")));
        return file;
    }

    static QByteArray island() { return fileContent(QFINDTESTDATA("../../packaging/screenshot/island.cms")); }

    static QByteArray randomMap()
    {
        // The fixed seed restarts the same sequence of numbers on each call, so a failing row can
        // be run again with the same map.
        QRandomGenerator random(11);
        return randomMapFile(random, true);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // A skip in initTestCase skips all the tests of the class, so a machine without Tiled
        // reports them as skipped and not as failed.
        for (const char *program : {"tmxrasterizer", "tiled"}) {
            if (QStandardPaths::findExecutable(QLatin1String(program)).isEmpty())
                QSKIP("Tiled's tools are not installed (Debian package tiled; scripts/test.sh installs it).");
        }
    }

    void tmxrasterizerDrawsTheTilesOfRender_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("tilesetFile"); // the tileset in a .tsx file, as import takes it
        QTest::newRow("island") << island() << false;
        QTest::newRow("random map") << randomMap() << false;
        QTest::newRow("island, tileset in a .tsx file") << island() << true;
    }
    void tmxrasterizerDrawsTheTilesOfRender()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, tilesetFile);
        TileMap read;
        const QString map = exported(content, QStringLiteral("drawn.tmx"), read);
        QVERIFY(!map.isEmpty());
        if (tilesetFile) {
            // The dot has to match line ends as well, because the tileset element spans several
            // lines.
            const QRegularExpression tileset(QStringLiteral("<tileset .*</tileset>"), QRegularExpression::DotMatchesEverythingOption);
            const QString tmx = QString::fromUtf8(fileContent(map));
            // Without this check a pattern that no longer matches would leave the tileset inside
            // the map, and the row would pass without ever using the .tsx file.
            QVERIFY(tmx.contains(tileset));
            QVERIFY(writeFile(map, QString(tmx).replace(tileset, QStringLiteral("<tileset firstgid=\"1\" source=\"tessellon.tsx\"/>")).toUtf8()));
            QVERIFY(writeFile(m_dir.filePath(QStringLiteral("tessellon.tsx")), fileContent(QFINDTESTDATA("data/tessellon.tsx"))));
            // Import has to follow the reference to the .tsx file and still give the map that was
            // exported, before Tiled's drawing of the same file is looked at.
            TileMap imported;
            QCOMPARE(ImportTiledFile(map, imported).reason, QString());
            QVERIFY(imported == read);
        }
        const QString png = m_dir.filePath(QStringLiteral("drawn.png"));
        QCOMPARE(tiledTool(QStringLiteral("tmxrasterizer"), {map, png}), QString());

        const QImage drawn = QImage(png).convertToFormat(QImage::Format_ARGB32);
        const QImage rendered = MapPicture(read.cells);
        // A picture that could not be loaded has the size 0 by 0 and fails here, so the loops
        // below never ask for a pixel outside it.
        QCOMPARE(drawn.size(), rendered.size());
        // Tiled draws no grid and leaves empty cells transparent.
        for (int i = 0; i < CellCount; ++i) {
            // Cells run row by row: with 18 columns, cell 97 is at column 97 % 18 = 7 and row 97 /
            // 18 = 5. QRect's bottom() and right() are the last pixels inside the cell, hence the
            // <= in the loops.
            const QRect cell((i % MapColumns) * CellSize, (i / MapColumns) * CellSize, CellSize, CellSize);
            const bool empty = read.cells[i].FXType == EmptyTile;
            for (int y = cell.top(); y <= cell.bottom(); ++y) {
                for (int x = cell.left(); x <= cell.right(); ++x) {
                    const QRgb expected = empty ? qRgba(0, 0, 0, 0) : rendered.pixel(x, y);
                    if (drawn.pixel(x, y) != expected)
                        QFAIL(qPrintable(QStringLiteral("cell %1, pixel (%2, %3)").arg(i).arg(x).arg(y)));
                }
            }
        }
    }

    void mapsConvertedByTiledImportUnchanged_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("steps"); // the exported file, then each file Tiled makes of the one before
        // Tiled picks the format to write from the file's ending. Each chain passes through the
        // other format and returns to its own kind; the JSON one starts as .tmj and ends as .json,
        // so import meets both endings.
        const QStringList fromTmx{QStringLiteral("start.tmx"), QStringLiteral("tiled.tmj"), QStringLiteral("tiled.tmx")};
        const QStringList fromJson{QStringLiteral("start.tmj"), QStringLiteral("tiled.tmx"), QStringLiteral("tiled.json")};
        QTest::newRow("island, TMX to JSON to TMX") << island() << fromTmx;
        QTest::newRow("island, JSON to TMX to JSON") << island() << fromJson;
        QTest::newRow("random map, TMX to JSON to TMX") << randomMap() << fromTmx;
        QTest::newRow("random map, JSON to TMX to JSON") << randomMap() << fromJson;
    }
    void mapsConvertedByTiledImportUnchanged()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, steps);
        TileMap read;
        QString previous = exported(content, steps.first(), read);
        QVERIFY(!previous.isEmpty());
        // The maps are compared as values and also as the bytes they save to, so a difference that
        // shows in just one of the two fails as well.
        const QByteArray saved = savedMap(read);
        // The first step is the exported file itself. From there each output is the next input:
        // start.tmx gives tiled.tmj, which gives tiled.tmx, and the last one is imported.
        for (const QString &step : steps.mid(1)) {
            const QString next = m_dir.filePath(step);
            QCOMPARE(tiledTool(QStringLiteral("tiled"), {QStringLiteral("--export-map"), previous, next}), QString());
            previous = next;
        }
        TileMap imported;
        QCOMPARE(ImportTiledFile(previous, imported).reason, QString());
        QVERIFY(imported == read);
        QCOMPARE(savedMap(imported), saved);
    }

    // Tiled keeps a map's layer format when it saves; it then writes the
    // layer with its own zlib or gzip, which must read back.
    void layersCompressedByTiledImportUnchanged_data()
    {
        QTest::addColumn<QString>("compression");
        // The text goes as it is into the compression attribute; the empty one leaves the
        // attribute out, which marks base64 without compression.
        QTest::newRow("zlib") << "zlib";
        QTest::newRow("gzip") << "gzip";
        QTest::newRow("uncompressed base64") << "";
    }
    void layersCompressedByTiledImportUnchanged()
    {
        QFETCH(QString, compression);
        TileMap read;
        QVERIFY(readMap(island(), read).ok());
        const QByteArray saved = savedMap(read);
        QByteArray tmx = ExportTiled(TiledFormat::Tmx, read, QStringLiteral("tessellon-tiles.png"));
        // This opening tag is used twice: it is written into the exported map, and it is looked
        // for in the file Tiled saves. It therefore has to match Tiled's own spelling, down to the
        // order of the attributes.
        const QByteArray form = "<data encoding=\"base64\""
                                + (compression.isEmpty() ? QByteArray() : " compression=\"" + compression.toLatin1() + '"')
                                + '>';
        const qsizetype start = tmx.indexOf("<data encoding=\"csv\">");
        const qsizetype end = tmx.indexOf("</data>", start);
        // indexOf gives -1 for text it does not find, and the replacement below would then cut the
        // wrong bytes.
        QVERIFY(start > 0 && end > start);
        // The csv tag and its numbers are replaced up to, but not including, "</data>", which
        // stays and closes the new element.
        tmx.replace(start, end - start, form + packedLayer(read, compression).toBase64());
        const QString packed = m_dir.filePath(QStringLiteral("packed.tmx"));
        QVERIFY(writeFile(packed, tmx));

        const QString byTiled = m_dir.filePath(QStringLiteral("packed-tiled.tmx"));
        QCOMPARE(tiledTool(QStringLiteral("tiled"), {QStringLiteral("--export-map"), packed, byTiled}), QString());
        // If Tiled had saved the layer in another form, the import below could succeed without
        // reading anything Tiled had packed.
        QVERIFY(fileContent(byTiled).contains(form));
        TileMap imported;
        QCOMPARE(ImportTiledFile(byTiled, imported).reason, QString());
        QCOMPARE(savedMap(imported), saved);
    }

    // The edits of a Tiled user on an exported map, saved by Tiled itself,
    // then imported: what import fills in is named, --strict refuses it,
    // and what cannot be taken is named in Tiled's terms.
    void tiledEditsImportAsTheyShould_data()
    {
        QTest::addColumn<QString>("pattern"); // replaced in the exported TMX
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("saved"); // the file Tiled saves
        QTest::addColumn<QByteArray>("imported"); // the map file, or nothing when refused
        QTest::addColumn<QString>("message"); // the line on standard error without --strict, after "FILE: "
        QTest::addColumn<QString>("strictMessage");

        // The island as it is once the "Cells" layer is gone: tiles stay, the rest falls back.
        // Cell 97, "2:0:3,DAMAGE=10", becomes "2:0:1".
        QMap<int, QByteArray> reset;
        for (int i = 0; i < CellCount; ++i)
            reset[i] = QByteArray(island().split('\n')[i + 1]).split(':').first() + ":0:1";
        const QString noCells = QStringLiteral("the map has no object layer \"Cells\": every cell keeps the empty cell's "
                                               "walkable flag 0 and layer 1, and no cell has an event");
        const QString noRectangle = QStringLiteral("cell 97 (column 7, row 5) has no rectangle in \"Cells\": no walkable "
                                                   "flag, layer or event for it (walkable 0, layer 1, no event)");
        const QString strict = QStringLiteral(" (refused: --strict)");
        const QString noTiles = QStringLiteral("The map has no tile layer; a Tessellon map's tiles are in the tile layer \"Tiles\".");
        // Both formats are tried, since the outcome and its wording must not depend on which one
        // Tiled saved.
        for (const char *saved : {"tiled.tmx", "tiled.tmj"}) {
            QTest::addRow("Cells layer deleted, %s", saved)
                << " <objectgroup .*</objectgroup>\n" << "" << saved << islandWith(island(), reset)
                << QStringLiteral("note: ") + noCells << noCells + strict;
            // Object ids start at 1, so id 98 is cell 97. The lazy ".*?" stops at that object's
            // own end tag; a greedy one would also take the rectangles after it.
            QTest::addRow("a rectangle deleted, %s", saved)
                << "<object id=\"98\" .*?</object>\n  " << "" << saved << islandWith(island(), {{97, "2:0:1"}})
                << QStringLiteral("note: ") + noRectangle << noRectangle + strict;
            QTest::addRow("tile layer deleted, %s", saved)
                << " <layer .*</layer>\n" << "" << saved << QByteArray() << noTiles << noTiles;
        }
        // For edits that are refused with or without --strict, in the same words; the empty map
        // file says that nothing is written.
        const auto refusedAlike = [](const char *name, const char *pattern, const QString &replacement, const QString &message) {
            QTest::newRow(name) << pattern << replacement << "tiled.tmx" << QByteArray() << message << message;
        };
        // Tiled's X key on the first cell, its Y key on the second, Z on
        // the third: Tiled keeps the bits in the gid.
        refusedAlike("flipped horizontally", "<data encoding=\"csv\">\n4,",
                     QStringLiteral("<data encoding=\"csv\">\n%1,").arg(0x80000004u),
                     QStringLiteral("cell 0 (column 0, row 0) holds the water tile flipped horizontally; a Tessellon "
                                    "map's tiles are neither flipped nor rotated."));
        // Bit 30 is Tiled's vertical flip: 0x40000004 is that bit plus gid 4, and arg writes it in
        // decimal as 1073741828, as csv data needs it.
        refusedAlike("flipped vertically", "<data encoding=\"csv\">\n4,4,",
                     QStringLiteral("<data encoding=\"csv\">\n4,%1,").arg(0x40000004u),
                     QStringLiteral("cell 1 (column 1, row 0) holds the water tile flipped vertically; a Tessellon "
                                    "map's tiles are neither flipped nor rotated."));
        // 0xa0000004 combines bit 31 (horizontal) and bit 29 (diagonal) with gid 4. Together the
        // two flips are a quarter turn clockwise.
        refusedAlike("rotated", "<data encoding=\"csv\">\n4,4,4,",
                     QStringLiteral("<data encoding=\"csv\">\n4,4,%1,").arg(0xa0000004u),
                     QStringLiteral("cell 2 (column 2, row 0) holds the water tile flipped horizontally and diagonally "
                                    "(rotated 90 degrees clockwise); a Tessellon map's tiles are neither flipped nor "
                                    "rotated."));
        refusedAlike("event beyond Windows-1252", "DAMAGE=10", QStringLiteral("DAMAGE=\u4e2d"),
                     QStringLiteral("The event of cell 97 (column 7, row 5) holds \"\u4e2d\" (U+4E2D), which a map file "
                                    "cannot store: its texts are Windows-1252."));
        // Nothing is lost in this edit, so no message is expected and --strict accepts it too.
        QTest::newRow("tileset exported to a .tsx file")
            << "<tileset .*</tileset>" << "<tileset firstgid=\"1\" source=\"tessellon.tsx\"/>" << "tiled.tmx" << island()
            << "" << "";
    }
    void tiledEditsImportAsTheyShould()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, replacement);
        QFETCH(QString, saved);
        QFETCH(QByteArray, imported);
        QFETCH(QString, message);
        QFETCH(QString, strictMessage);
        TileMap read;
        const QString start = exported(island(), QStringLiteral("edit.tmx"), read);
        QString tmx = QString::fromUtf8(fileContent(start));
        const QRegularExpression edit(pattern, QRegularExpression::DotMatchesEverythingOption);
        // An edit that matches nothing would hand Tiled the untouched map, and the row would test
        // something else than its name says.
        QVERIFY(tmx.contains(edit));
        QVERIFY(writeFile(start, tmx.replace(edit, replacement).toUtf8()));
        QVERIFY(writeFile(m_dir.filePath(QStringLiteral("tessellon.tsx")), fileContent(QFINDTESTDATA("data/tessellon.tsx"))));
        const QString byTiled = m_dir.filePath(saved);
        QCOMPARE(tiledTool(QStringLiteral("tiled"), {QStringLiteral("--export-map"), start, byTiled}), QString());

        for (bool strict : {false, true}) {
            const QString output = m_dir.filePath(QStringLiteral("edited.cms"));
            // Removed before each run, as the file from the run without --strict would otherwise
            // still be there when the strict run is checked for having written none.
            QFile::remove(output);
            QStringList arguments{QStringLiteral("import"), byTiled, QStringLiteral("-o"), output};
            if (strict)
                arguments << QStringLiteral("--strict");
            const Run result = runTool(arguments);
            const QString expected = strict ? strictMessage : message;
            QCOMPARE(result.err, expected.isEmpty() ? QString() : byTiled + QStringLiteral(": ") + expected + u'\n');
            // A map is written when the row expects one, unless --strict meets something to
            // report. For the deleted rectangle that gives status 0 with a note, then status 1 and
            // no file; for the .tsx row it gives 0 both times.
            const bool written = !imported.isEmpty() && (!strict || message.isEmpty());
            QCOMPARE(result.status, written ? 0 : 1);
            QCOMPARE(fileContent(output), written ? imported : QByteArray());
        }
    }
};

// A core application is enough, because QImage needs no display and Tiled's programs get their own
// platform setting.
QTEST_GUILESS_MAIN(tst_Interop)
#include "tst_interop.moc"
